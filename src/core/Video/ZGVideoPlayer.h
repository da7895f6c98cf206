#pragma once

#include "Video/ZGPlaybackClock.h"
#include "Video/ZGVideoAsset.h"

#include <QImage>
#include <QObject>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>

// Plays a movie: opens it, shows the exact picture at any time, plays at rate 1 and
// steps by frames. Decoding runs on the player's own thread; everything it hands
// back (readiness, pictures, the end) arrives on the thread that owns the player,
// which never waits for decoding.
//
// Times are seconds from the movie's start. While playing, the current time follows
// the play clock, which keeps to the sound while sound is heard; otherwise it is the
// time last sought (a seek reports its target at once,
// the picture follows when decoded). Periodic observers run on the owning thread at
// the display rate while playing, and once after every seek and rate change.
class ZGAudioOutput;
class ZGVideoSound;

class ZGVideoPlayer : public QObject
{
    Q_OBJECT

public:
    enum class Status { Unknown, ReadyToPlay, Failed };

    explicit ZGVideoPlayer(QObject *parent = nullptr);
    // Stops the decoding thread and waits for it.
    ~ZGVideoPlayer() override;

    // Opens the movie in the background; statusChanged follows.
    void setMovie(const QString &path);
    // Closes the movie and lets go of its decoder (status Unknown).
    void unload();
    QString moviePath() const { return m_path; }
    Status status() const { return m_status; }
    // Why the movie could not be opened (status Failed).
    QString error() const { return m_error; }
    // Valid once ready.
    const ZGVideoAsset &asset() const { return m_asset; }
    double duration() const { return m_asset.duration.seconds(); }

    double rate() const { return m_rate; }
    // 0 pauses, anything else plays forward at normal speed.
    void setRate(double rate);
    void play() { setRate(1.0); }
    void pause() { setRate(0.0); }
    double currentTime() const;
    // Exact: the frame on screen at that time (clamped to the movie).
    void seekToTime(double seconds);
    // Moves by whole frames from the current time; pauses first.
    void stepByCount(int frames);
    // Sound plays through the output while playing, unless muted or the output has
    // no device; it is decoded on a thread of its own.
    void setAudioOutput(std::unique_ptr<ZGAudioOutput> output);
    bool isMuted() const { return m_muted; }
    void setMuted(bool muted);
    // Whether sound is being fed to the output now.
    bool isPlayingSound() const { return m_soundPlaying; }
    // The picture shown now; null before the first one arrives.
    QImage currentPicture() const { return m_picture; }
    // The movie time of the frame shown now (for a sought picture, the time sought).
    double currentPictureTime() const { return m_pictureTime; }
    // The largest picture size decoded for showing (pictures are fitted into it); a
    // paused player decodes its picture again at the new size.
    void setMaximumPictureSize(const QSize &size);

    using TimeObserver = std::function<void(double seconds)>;
    int addPeriodicTimeObserver(TimeObserver observer);
    void removeTimeObserver(int token);

signals:
    void statusChanged(ZGVideoPlayer::Status status);
    void rateChanged(double rate);
    void pictureChanged(const QImage &picture);

private:
    struct Worker;

    void notifyObservers();
    void pictureDecoded(const QImage &picture, double seconds, quint64 seekGeneration);
    void reachedEnd(quint64 playGeneration);
    void opened(std::shared_ptr<const ZGVideoAsset> asset, const QString &error);
    void startSound();
    void stopSound();
    // Lets the play clock follow the sound heard.
    void followSound();

    std::unique_ptr<ZGAudioOutput> m_audioOutput;
    std::unique_ptr<ZGVideoSound> m_sound;
    bool m_soundPlaying = false;
    std::unique_ptr<Worker> m_worker;
    QString m_path;
    Status m_status = Status::Unknown;
    QString m_error;
    ZGVideoAsset m_asset;
    double m_rate = 0;
    double m_time = 0;       // the time when paused, or where the play clock started
    ZGPlaybackClock m_clock; // runs while playing
    bool m_muted = false;
    QImage m_picture;
    double m_pictureTime = 0;
    QSize m_maximumPictureSize;
    quint64 m_seekGeneration = 0;
    quint64 m_playGeneration = 0;
    QTimer m_tick;
    std::map<int, TimeObserver> m_observers;
    int m_nextToken = 1;
};
