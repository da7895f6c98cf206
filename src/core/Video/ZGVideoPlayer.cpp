/*
 * Plays a movie with decoding on a worker thread. The worker takes open, seek, play and pause
 * requests as values under one mutex and answers through queued calls on the player. The player
 * keeps the time, play clock, sound and observers on its own thread. Each request carries a seek
 * or play generation, and the player drops pictures and end reports whose generation is no longer
 * current. While playing, a timer lets the clock follow the sound and tells observers. A moved
 * clock is passed to the worker, so frames are timed by it.
 */
#include "ZGVideoPlayer.h"

#include "Utility/ZGHandOver.h"
#include "Video/ZGAssetImageGenerator.h"
#include "Video/ZGAudioBuffer.h"
#include "Video/ZGAudioOutput.h"
#include "Video/ZGVideoSound.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace {
using Clock = ZGPlaybackClock::Clock;
constexpr int kTickMs = 15;
} // namespace

// The decoding thread. Requests are plain values under one mutex; the thread keeps
// its own generator and answers through queued calls on the player.
struct ZGVideoPlayer::Worker
{
    // The thread starts here, and `thread` is the last member, so every other member is already
    // initialized when run() begins.
    explicit Worker(ZGVideoPlayer *player)
        : owner(player)
        , thread([this] { run(); })
    {
    }

    ~Worker()
    {
        {
            std::lock_guard lock(mutex);
            // Stop is set under the lock so the waiting thread cannot miss it. Join then waits for
            // the decode in progress, if any, to finish.
            stop = true;
        }
        wake.notify_all();
        thread.join();
    }

    void open(const QString &path, quint64 seekGeneration)
    {
        {
            std::lock_guard lock(mutex);
            openPath = path;
            seekGen = seekGeneration;
            // A new movie cancels any pending seek and leaves the worker paused, so requests meant
            // for the old movie go no further.
            seekTo.reset();
            playing = false;
        }
        wake.notify_all();
    }

    void seek(double seconds, const ZGPlaybackClock &clock, quint64 seekGeneration, quint64 playGeneration)
    {
        {
            std::lock_guard lock(mutex);
            seekTo = seconds;
            seekGen = seekGeneration;
            playGen = playGeneration;
            // The clock travels with the seek so that, if playing, the next frames are timed from
            // the new origin.
            retime(clock);
        }
        wake.notify_all();
    }

    void play(const ZGPlaybackClock &clock, quint64 playGeneration)
    {
        {
            std::lock_guard lock(mutex);
            playing = true;
            playGen = playGeneration;
            retime(clock);
        }
        wake.notify_all();
    }

    // The play clock moved (it follows the sound): frames are shown by the new one.
    void follow(const ZGPlaybackClock &clock)
    {
        {
            std::lock_guard lock(mutex);
            retime(clock);
        }
        wake.notify_all();
    }

    void pause()
    {
        {
            std::lock_guard lock(mutex);
            playing = false;
        }
        wake.notify_all();
    }

    void setMaximumSize(const QSize &size)
    {
        std::lock_guard lock(mutex);
        maximumSize = size;
        sizeChanged = true;
    }

    // On the decoding thread, with the lock held.
    void applyMaximumSize()
    {
        if (sizeChanged && generator)
            generator->setMaximumSize(maximumSize);
        sizeChanged = false;
    }

    void retime(const ZGPlaybackClock &clock)
    {
        playFrom = clock.origin();
        playWall = clock.originWall();
        // Counting clock changes lets a frame already waiting for its time notice the new origin
        // and compute its due time again.
        ++retimes;
    }

    // Any pending request, a newer play generation or a pause ends the wait of the current frame,
    // and that frame is thrown away.
    bool interrupted(quint64 generation) const { return stop || seekTo || openPath || generation != playGen || !playing; }

    void post(std::function<void()> call)
    {
        // The call runs later on the thread that owns the player, so the worker never touches the
        // player's state itself.
        QMetaObject::invokeMethod(owner, ZGHandOver(std::move(call)), Qt::QueuedConnection);
    }

    void openNow(std::unique_lock<std::mutex> &lock)
    {
        const QString path = *openPath;
        const quint64 seekGeneration = seekGen;
        openPath.reset();
        const QSize size = maximumSize;
        sizeChanged = false;
        // The old generator is freed and the new one opened without the lock, so requests may
        // arrive meanwhile. The loop sees them on its next turn.
        lock.unlock();
        generator.reset();
        // An empty path (unload) only frees the decoder and posts nothing.
        if (path.isEmpty()) {
            lock.lock();
            return;
        }
        QString error;
        generator = ZGAssetImageGenerator::create(path, &error, ZGAssetImageGenerator::Threading::SparingACore);
        std::shared_ptr<const ZGVideoAsset> asset;
        QImage first;
        if (generator) {
            generator->setMaximumSize(size);
            asset = std::make_shared<ZGVideoAsset>(generator->asset());
            first = generator->copyImageAtTime({0, asset->duration.scale});
        }
        // Both calls go in one posted call, so the status is set before the first picture. The
        // picture carries the open's seek generation and is dropped if another movie or seek came
        // since.
        post([p = owner, asset, error, first, generation = seekGeneration] {
            p->opened(asset, error);
            p->pictureDecoded(first, 0, generation);
        });
        lock.lock();
    }

    void seekNow(std::unique_lock<std::mutex> &lock)
    {
        const double seconds = *seekTo;
        const quint64 generation = seekGen;
        seekTo.reset();
        applyMaximumSize();
        lock.unlock();
        QImage picture;
        // With no generator (a failed open) a null picture is posted, which pictureDecoded
        // ignores.
        if (generator)
            picture = generator->copyImageAtTime(
                ZGMediaTime::fromSeconds(seconds, generator->asset().duration.scale));
        post([p = owner, picture, seconds, generation] { p->pictureDecoded(picture, seconds, generation); });
        lock.lock();
    }

    void playNext(std::unique_lock<std::mutex> &lock)
    {
        const quint64 generation = playGen;
        applyMaximumSize();
        lock.unlock();
        const std::optional<ZGVideoFrame> frame = generator->nextFrame();
        // Requests that came in during the unlocked decode are checked as soon as the lock is
        // back.
        lock.lock();
        if (interrupted(generation))
            return;
        // Running out of frames ends play. The player accepts the end only for the same play
        // generation.
        if (!frame) {
            playing = false;
            post([p = owner, generation] { p->reachedEnd(generation); });
            return;
        }
        // Waits for the frame's time on the play clock, which may move meanwhile.
        for (;;) {
            const quint64 seen = retimes;
            // With origin 10.0 s at wall time W, a frame at 10.5 s is due at W + 0.5 s. A late
            // frame's due time is already past, and it goes out at once.
            const auto due = playWall + std::chrono::duration_cast<Clock::duration>(
                                            std::chrono::duration<double>(frame->time.seconds() - playFrom));
            // wait_until answers false only when the due time passed with nothing new. A clock
            // change without interruption loops to recompute the due time.
            if (!wake.wait_until(lock, due, [&] { return interrupted(generation) || retimes != seen; }))
                break;
            if (interrupted(generation))
                return;
        }
        post([p = owner, picture = frame->picture, time = frame->time.seconds(), seek = seekGen] {
            p->pictureDecoded(picture, time, seek);
        });
    }

    void run()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            // Stop comes first, then opening, seeking, and last playing. Play waits for a
            // generator, so a failed or unloaded movie never reaches nextFrame.
            wake.wait(lock, [this] { return stop || openPath || seekTo || (playing && generator); });
            if (stop)
                return;
            if (openPath)
                openNow(lock);
            else if (seekTo)
                seekNow(lock);
            else
                playNext(lock);
        }
    }

    ZGVideoPlayer *owner;
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    std::optional<QString> openPath;
    std::optional<double> seekTo;
    quint64 seekGen = 0;
    bool playing = false;
    double playFrom = 0;
    Clock::time_point playWall;
    quint64 retimes = 0;
    quint64 playGen = 0;
    QSize maximumSize{ZGAssetImageGenerator::kMaximumSide, ZGAssetImageGenerator::kMaximumSide};
    bool sizeChanged = false;
    // Used by the decoding thread only.
    std::unique_ptr<ZGAssetImageGenerator> generator;
    std::thread thread;
};

ZGVideoPlayer::ZGVideoPlayer(QObject *parent)
    : QObject(parent)
    , m_worker(std::make_unique<Worker>(this))
{
    m_tick.setInterval(kTickMs);
    // The timer stops once the clock reaches the duration. The rate itself returns to 0 only when
    // the worker reports the end.
    connect(&m_tick, &QTimer::timeout, this, [this] {
        followSound();
        if (m_rate != 0 && currentTime() >= duration())
            m_tick.stop();
        notifyObservers();
    });
}

ZGVideoPlayer::~ZGVideoPlayer()
{
    // Sound stops before the worker goes. Resetting the worker joins the decoding thread.
    stopSound();
    m_worker.reset();
}

void ZGVideoPlayer::setAudioOutput(std::unique_ptr<ZGAudioOutput> output)
{
    stopSound();
    // The sound decoder is made for one output's sample rate and channel count. A new one is made
    // at the next start.
    m_sound.reset();
    m_audioOutput = std::move(output);
    if (m_rate != 0)
        startSound();
}

void ZGVideoPlayer::setMuted(bool muted)
{
    m_muted = muted;
    if (muted)
        stopSound();
    else if (m_rate != 0)
        startSound();
}

void ZGVideoPlayer::startSound()
{
    stopSound();
    // Without sound fed (muted, no output or device, no audio track) the clock keeps the wall
    // clock's pace.
    if (m_muted || !m_audioOutput || !m_audioOutput->isAvailable() || !m_asset.hasAudio)
        return;
    if (!m_sound)
        m_sound = std::make_unique<ZGVideoSound>(m_path, m_audioOutput->sampleRate(), m_audioOutput->channelCount());
    // Sound starts at the current movie time, so after a seek or unmute it begins where the
    // picture is.
    m_sound->start(currentTime());
    m_audioOutput->start(m_sound->device());
    m_soundPlaying = true;
}

void ZGVideoPlayer::followSound()
{
    if (!m_soundPlaying || m_rate == 0)
        return;
    const double heard = m_sound->heardTime(m_audioOutput->playedMicroseconds());
    // When the clock moves, the worker gets the new origin so frames still to come are timed by
    // it.
    if (m_clock.follow(heard, Clock::now()))
        m_worker->follow(m_clock);
}

void ZGVideoPlayer::stopSound()
{
    if (!m_soundPlaying)
        return;
    m_audioOutput->stop();
    m_sound->stop();
    m_soundPlaying = false;
}

void ZGVideoPlayer::setMovie(const QString &path)
{
    stopSound();
    m_sound.reset();
    if (m_rate != 0) {
        m_rate = 0;
        m_tick.stop();
        emit rateChanged(0);
    }
    m_path = path;
    m_status = Status::Unknown;
    m_error.clear();
    m_asset = ZGVideoAsset();
    m_time = 0;
    m_picture = QImage();
    m_pictureTime = 0;
    // A new seek generation makes the player drop pictures still arriving from the old movie.
    ++m_seekGeneration;
    m_worker->open(path, m_seekGeneration);
    emit statusChanged(m_status);
}

void ZGVideoPlayer::unload()
{
    setMovie(QString());
}

void ZGVideoPlayer::opened(std::shared_ptr<const ZGVideoAsset> asset, const QString &error)
{
    if (asset) {
        m_asset = *asset;
        m_status = Status::ReadyToPlay;
    } else {
        m_error = error;
        m_status = Status::Failed;
    }
    emit statusChanged(m_status);
}

void ZGVideoPlayer::setMaximumPictureSize(const QSize &size)
{
    // An unchanged or empty size is ignored.
    if (size == m_maximumPictureSize || size.isEmpty())
        return;
    m_maximumPictureSize = size;
    m_worker->setMaximumSize(size);
    // A paused, ready player decodes its current picture again at the new size. A playing worker
    // applies the size before its next frame.
    if (m_status == Status::ReadyToPlay && m_rate == 0)
        m_worker->seek(m_time, m_clock, ++m_seekGeneration, ++m_playGeneration);
}

double ZGVideoPlayer::currentTime() const
{
    if (m_rate == 0)
        return m_time;
    return std::clamp(m_clock.timeAt(Clock::now()), 0.0, duration());
}

void ZGVideoPlayer::setRate(double rate)
{
    // Any nonzero rate means 1, so 2.0 and −1.0 both play forward at normal speed.
    rate = rate != 0 ? 1.0 : 0.0;
    if (m_status != Status::ReadyToPlay || rate == m_rate)
        return;
    // The time is read while the old rate still holds. A pause therefore keeps the clock's time,
    // and a play starts from the held time.
    m_time = currentTime();
    m_rate = rate;
    ++m_playGeneration;
    if (rate != 0) {
        // The clock starts before play is requested, since the worker copies its origin.
        m_clock.start(m_time, Clock::now());
        m_worker->play(m_clock, m_playGeneration);
        m_tick.start();
        startSound();
    } else {
        m_worker->pause();
        m_tick.stop();
        stopSound();
    }
    emit rateChanged(m_rate);
    notifyObservers();
}

void ZGVideoPlayer::seekToTime(double seconds)
{
    if (m_status != Status::ReadyToPlay)
        return;
    // The target is reported at once through m_time and the clock, and the picture follows when
    // decoded.
    m_time = std::clamp(seconds, 0.0, duration());
    m_clock.start(m_time, Clock::now());
    ++m_seekGeneration;
    // Both generations move, so frames and an end report from before the seek are dropped.
    ++m_playGeneration;
    m_worker->seek(m_time, m_clock, m_seekGeneration, m_playGeneration);
    // startSound stops any sound first, so sound restarts at the new time.
    if (m_rate != 0)
        startSound();
    notifyObservers();
}

void ZGVideoPlayer::stepByCount(int frames)
{
    if (m_status != Status::ReadyToPlay)
        return;
    pause();
    // Pausing first makes currentTime return the held time. At scale 600 and 20 units a frame is
    // 1/30 s, so 3 frames move 0.1 s, clamped by seekToTime.
    const double frame = double(m_asset.frameDurationUnits()) / m_asset.duration.scale;
    seekToTime(currentTime() + frames * frame);
}

int ZGVideoPlayer::addPeriodicTimeObserver(TimeObserver observer)
{
    // Tokens only increase, so a removed token is never handed out again.
    const int token = m_nextToken++;
    m_observers.emplace(token, std::move(observer));
    return token;
}

void ZGVideoPlayer::removeTimeObserver(int token)
{
    m_observers.erase(token);
}

void ZGVideoPlayer::notifyObservers()
{
    const double now = currentTime();
    // An observer may remove itself (or another) while being told.
    const auto observers = m_observers;
    for (const auto &[token, observer] : observers) {
        // An observer removed by an earlier one in this round is skipped.
        if (m_observers.count(token))
            observer(now);
    }
}

void ZGVideoPlayer::pictureDecoded(const QImage &picture, double seconds, quint64 seekGeneration)
{
    // A null picture keeps the one shown, and one from an older seek or movie is dropped.
    if (seekGeneration != m_seekGeneration || picture.isNull())
        return;
    m_picture = picture;
    m_pictureTime = seconds;
    emit pictureChanged(m_picture);
}

void ZGVideoPlayer::reachedEnd(quint64 playGeneration)
{
    // An end from an older play, or one arriving after a pause, is ignored. Otherwise the player
    // pauses at the duration.
    if (playGeneration != m_playGeneration || m_rate == 0)
        return;
    m_time = duration();
    m_rate = 0;
    m_tick.stop();
    stopSound();
    emit rateChanged(0);
    notifyObservers();
}
