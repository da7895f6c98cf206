#pragma once

#include "Video/ZGMediaTime.h"
#include "Video/ZGVideoPlayer.h"

#include <QDialog>
#include <QList>
#include <memory>

class ZGUserDefaults;

namespace Ui {
class VideoWindow;
}

// The video window: a sheet over the main window that plays a movie, lets the user
// choose a clip on the timeline bar and how many frames to take from it (a count
// spread over the clip, or a rate per second), and hands the chosen sample times to
// whoever listens to framesChosen. The window shows when the movie is ready; a movie
// that cannot be opened is reported in an alert instead.
class ZGVideoWindowController : public QDialog
{
    Q_OBJECT

public:
    // Frame modes kept under "kVideoFrameMode".
    enum FrameMode { ByCount = 0, ByRate = 1 };

    explicit ZGVideoWindowController(QWidget *mainWindow, ZGUserDefaults *defaults = nullptr);
    ~ZGVideoWindowController() override;

    void setMainWindow(QWidget *window) { m_mainWindow = window; }
    // Opens the movie; the window shows once it is ready to play.
    void setVideoWithURL(const QString &path);
    ZGVideoPlayer *player() const { return m_player; }
    Ui::VideoWindow *ui() const { return m_ui.get(); }

    FrameMode frameMode() const;
    void setFrameMode(FrameMode mode);
    qint64 maxFrameCount() const { return m_maxFrameCount; }
    QList<ZGMediaTime> timeArray() const { return m_timeArray; }
    bool playingClip() const { return m_playingClip; }

    QList<ZGMediaTime> generateTimesWithFPS(qint64 rate) const;
    QList<ZGMediaTime> generateTimesOfCount(qint64 count) const;
    void updateFrameCountTip();
    void updateFrameCount();
    // The window size that shows a movie of this display size, within the screen.
    QSize windowSizeForVideoSize(const QSize &videoSize, const QSize &available) const;

public slots:
    void playPauseToggle();
    void stepForwardAction();
    void stepBackAction();
    void mutedAction();
    void clipStartAction();
    void clipEndAction();
    void clipPlayAction();
    void pauseVideo();
    void playPauseClipToggle();
    void endPlayClip();
    void loadAction();
    void closeAction();

signals:
    // The user confirmed: take the pictures of the movie at these times.
    void framesChosen(const QString &moviePath, const QList<ZGMediaTime> &times, const ZGMediaTime &clipStart);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void setUpControls();
    void frameCountChanged(int value);
    void FPSChanged(int value);
    void countTextEdited();
    void rateTextEdited();
    void playerStatusChanged(ZGVideoPlayer::Status status);
    void playerRateChanged(double rate);
    void updateUIAfterAddVideo();
    void updateWindowWithVideoSize(const QSize &size);
    void setControlsEnabled(bool enabled);
    void showWindow();
    void endSheet();
    void detachPlayer();

    std::unique_ptr<Ui::VideoWindow> m_ui;
    ZGUserDefaults *m_defaults;
    QWidget *m_mainWindow;
    ZGVideoPlayer *m_player;
    qint64 m_maxFrameCount = 300;
    bool m_playingClip = false;
    int m_timeObserver = 0;
    QList<ZGMediaTime> m_timeArray;
};
