/*
 * Runs a window-modal sheet that plays a movie through ZGVideoPlayer, lets the user mark a clip on
 * the video bar and choose frames by count or by rate, and emits framesChosen with the sample
 * times. setVideoWithURL starts loading. When the player reports ReadyToPlay, playerStatusChanged
 * attaches it to the bar, enables the controls, computes times, sizes the window and opens it; on
 * failure it shows an alert. Count, rate and mode are kept in the user defaults, and m_timeArray
 * is recomputed by updateFrameCountTip whenever the clip, mode, count or rate changes. Clip
 * playback relies on a periodic time observer that endPlayClip removes, and detachPlayer tears
 * down the player state when the sheet closes.
 */
#include "ZGVideoWindowController.h"

#include "ui_VideoWindow.h"

#include "Shared/ZGAppServices.h"
#include "Platform/ZGPreferences.h"
#include "Platform/ZGStrings.h"
#include "Platform/ZGUserDefaults.h"
#include "Utility/ZGQuartzUtility.h"
#include "Video/ZGAudioSinkOutput.h"
#include "Video/ZGVideoIcons.h"
#include "Video/ZGVideoTimeLists.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <cmath>

namespace {

// Caps the rate field, and fixes the largest frame count as the number of times this rate gives
// over the clip.
constexpr qint64 kMaxRate = 30;
// Frames are handed on a moment after the sheet has gone.
constexpr int kHandOverDelayMs = 300;

qint64 numberIn(const QLineEdit *field)
{
    // Separators are dropped before parsing, so "1,250" gives 1250; text that is still not a
    // number gives 0, which the callers raise to 1.
    return field->text().remove(u',').toLongLong();
}

} // namespace

ZGVideoWindowController::ZGVideoWindowController(QWidget *mainWindow, ZGUserDefaults *defaults)
    : QDialog(mainWindow)
    , m_ui(std::make_unique<Ui::VideoWindow>())
    , m_defaults(defaults ? defaults : &ZGUserDefaults::standardUserDefaults())
    , m_mainWindow(mainWindow)
    , m_player(new ZGVideoPlayer(this))
{
    m_ui->setupUi(this);
    m_player->setAudioOutput(std::make_unique<ZGAudioSinkOutput>());
    setWindowFlag(Qt::Sheet);
    setWindowModality(Qt::WindowModal);
    setUpControls();
}

ZGVideoWindowController::~ZGVideoWindowController()
{
    // The observer's lambda captures this, so it is removed while the controller is still whole.
    endPlayClip();
    // The bar lets go of the player before members and child widgets are destroyed.
    m_ui->videoBar->setPlayer(nullptr);
}

void ZGVideoWindowController::setUpControls()
{
    Ui::VideoWindow &ui = *m_ui;
    setWindowTitle(ZGLocalizedString("VideoWindowTitle"));
    ui.controlView->setStyleSheet(QStringLiteral("QLabel { color: rgb(215, 215, 215); }"
                                                 "QToolButton { border: none; border-radius: 4px; }"
                                                 "QToolButton:hover { background: rgba(255, 255, 255, 30); }"
                                                 "QToolButton:disabled { background: transparent; }"));
    ui.tvFrames->setTabText(0, ZGLocalizedString("VideoByCount"));
    ui.tvFrames->setTabText(1, ZGLocalizedString("VideoByRate"));
    // A tab row in document mode draws a base line across the widget's whole width,
    // which here runs on past the tabs into empty space.
    ui.tvFrames->tabBar()->setDrawBase(false);
    ui.countLabel->setText(ZGLocalizedString("VideoFrames"));
    ui.rateLabel->setText(ZGLocalizedString("VideoPerSecond"));
    ui.btLoad->setText(ZGLocalizedString("VideoAddFrames"));
    ui.btClose->setText(ZGLocalizedString("VideoCancel"));

    // One table gives all seven buttons the same icon, tooltip, focus and click wiring.
    const struct
    {
        QToolButton *button;
        ZGVideoGlyph glyph;
        const char *tip;
        void (ZGVideoWindowController::*action)();
    } buttons[] = {
        {ui.btClipStart, ZGVideoGlyph::ClipStart, "VideoClipStartTip", &ZGVideoWindowController::clipStartAction},
        {ui.btClipPlay, ZGVideoGlyph::ClipPlay, "VideoClipPlayTip", &ZGVideoWindowController::clipPlayAction},
        {ui.btClipEnd, ZGVideoGlyph::ClipEnd, "VideoClipEndTip", &ZGVideoWindowController::clipEndAction},
        {ui.btStepBack, ZGVideoGlyph::StepBack, "VideoStepBackTip", &ZGVideoWindowController::stepBackAction},
        {ui.btPlayPause, ZGVideoGlyph::Play, "VideoPlayPauseTip", &ZGVideoWindowController::playPauseToggle},
        {ui.btStepForward, ZGVideoGlyph::StepForward, "VideoStepForwardTip",
         &ZGVideoWindowController::stepForwardAction},
        {ui.btMuted, ZGVideoGlyph::Unmute, "VideoMuteTip", &ZGVideoWindowController::mutedAction},
    };
    for (const auto &b : buttons) {
        b.button->setIcon(ZGVideoIcon(b.glyph));
        b.button->setToolTip(ZGLocalizedString(b.tip));
        // Buttons never take keyboard focus, so a key such as Space is not consumed by a focused
        // button before keyPressEvent sees it.
        b.button->setFocusPolicy(Qt::NoFocus);
        connect(b.button, &QToolButton::clicked, this, b.action);
    }
    // The checked state is the mute state read by mutedAction and setVideoWithURL.
    ui.btMuted->setCheckable(true);
    ui.videoBar->setLabels(ui.tfClip, ui.tfPlayed, ui.tfRemain);
    connect(ui.videoBar, &ZGVideoBar::clipChanged, this, &ZGVideoWindowController::updateFrameCountTip);

    ui.stFrameCount->setMinimum(1);
    // Until a movie is ready, m_maxFrameCount holds its initial 300; updateFrameCount replaces it
    // per clip.
    ui.stFrameCount->setMaximum(int(m_maxFrameCount));
    ui.stFPS->setMinimum(1);
    ui.stFPS->setMaximum(int(kMaxRate));
    // The stored count and rate seed both the text fields and the steppers.
    const qint64 count = m_defaults->integerForKey(QString::fromLatin1(kVideoFrameCount));
    const qint64 rate = m_defaults->integerForKey(QString::fromLatin1(kVideoFPS));
    ui.tfFrameCount->setText(QString::number(count));
    ui.stFrameCount->setValue(int(count));
    ui.tfFPS->setText(QString::number(rate));
    ui.stFPS->setValue(int(rate));
    connect(ui.stFrameCount, &ZGStepper::stepped, this, &ZGVideoWindowController::frameCountChanged);
    connect(ui.stFPS, &ZGStepper::stepped, this, &ZGVideoWindowController::FPSChanged);
    connect(ui.tfFrameCount, &QLineEdit::textEdited, this, &ZGVideoWindowController::countTextEdited);
    connect(ui.tfFPS, &QLineEdit::textEdited, this, &ZGVideoWindowController::rateTextEdited);
    // Tab index 1 is by rate and index 0 is by count, both here and in the handler below.
    ui.tvFrames->setCurrentIndex(frameMode() == ByRate ? 1 : 0);
    connect(ui.tvFrames, &QTabWidget::currentChanged, this,
            [this](int index) { setFrameMode(index == 1 ? ByRate : ByCount); });

    connect(ui.btLoad, &QPushButton::clicked, this, &ZGVideoWindowController::loadAction);
    connect(ui.btClose, &QPushButton::clicked, this, &ZGVideoWindowController::closeAction);
    connect(m_player, &ZGVideoPlayer::pictureChanged, ui.videoView, &ZGVideoView::setPicture);
    // Pictures are decoded at the size they are shown at: drawing a full-size movie
    // picture scaled down on every repaint would hold up the UI thread.
    connect(ui.videoView, &ZGVideoView::pictureAreaChanged, m_player, &ZGVideoPlayer::setMaximumPictureSize);
    connect(m_player, &ZGVideoPlayer::statusChanged, this, &ZGVideoWindowController::playerStatusChanged);
    connect(m_player, &ZGVideoPlayer::rateChanged, this, &ZGVideoWindowController::playerRateChanged);
    // Controls stay disabled until the player reports ReadyToPlay.
    setControlsEnabled(false);
}

void ZGVideoWindowController::setVideoWithURL(const QString &path)
{
    // Mute is applied before loading, so a new movie starts in the button's state.
    m_player->setMuted(m_ui->btMuted->isChecked());
    m_player->setMovie(path);
}

ZGVideoWindowController::FrameMode ZGVideoWindowController::frameMode() const
{
    // Any stored value other than ByRate, absent ones included, reads as ByCount.
    return m_defaults->integerForKey(QString::fromLatin1(kVideoFrameMode)) == ByRate ? ByRate : ByCount;
}

void ZGVideoWindowController::setFrameMode(FrameMode mode)
{
    m_defaults->setInteger(mode, QString::fromLatin1(kVideoFrameMode));
    updateFrameCountTip();
}

QList<ZGMediaTime> ZGVideoWindowController::generateTimesWithFPS(qint64 rate) const
{
    // The bar holds a player only once a movie is ready; its start and end are the clip bounds in
    // seconds.
    if (!m_ui->videoBar->player())
        return {};
    return ZGTimesWithRate(m_ui->videoBar->start(), m_ui->videoBar->end(), m_player->asset().duration, rate);
}

QList<ZGMediaTime> ZGVideoWindowController::generateTimesOfCount(qint64 count) const
{
    if (!m_ui->videoBar->player())
        return {};
    return ZGTimesOfCount(m_ui->videoBar->start(), m_ui->videoBar->end(), m_player->asset().duration, count);
}

void ZGVideoWindowController::updateFrameCountTip()
{
    if (!m_ui->videoBar->player())
        return;
    // Values are read from the steppers, which hold the clamped numbers rather than raw text.
    m_timeArray = frameMode() == ByRate ? generateTimesWithFPS(m_ui->stFPS->value())
                                        : generateTimesOfCount(m_ui->stFrameCount->value());
    m_ui->tfCount->setText(ZGLocalizedString("FrameCount").arg(m_timeArray.size()));
    // Load stays disabled while the clip gives no times.
    m_ui->btLoad->setEnabled(!m_timeArray.isEmpty());
    updateFrameCount();
}

void ZGVideoWindowController::updateFrameCount()
{
    // The largest count is as many frames as kMaxRate per second gives over the clip, so a count
    // never asks for frames closer together than that.
    m_maxFrameCount = generateTimesWithFPS(kMaxRate).size();
    // At least 1, so a clip too short for any frame still leaves the range 1 to 1.
    const qint64 maximum = std::max<qint64>(1, m_maxFrameCount);
    m_ui->stFrameCount->setMaximum(int(maximum));
    // When the clip shrinks below the typed count, the count is lowered to the new maximum and
    // saved.
    if (numberIn(m_ui->tfFrameCount) > maximum) {
        m_ui->tfFrameCount->setText(QString::number(maximum));
        m_ui->stFrameCount->setValue(int(maximum));
        // In rate mode tfCount shows the rate's result, so only count mode gets the lowered
        // number.
        if (frameMode() == ByCount)
            m_ui->tfCount->setText(ZGLocalizedString("FrameCount").arg(maximum));
        m_defaults->setInteger(maximum, QString::fromLatin1(kVideoFrameCount));
    }
}

void ZGVideoWindowController::frameCountChanged(int value)
{
    m_ui->tfFrameCount->setText(QString::number(value));
    updateFrameCountTip();
}

void ZGVideoWindowController::FPSChanged(int value)
{
    m_ui->tfFPS->setText(QString::number(value));
    updateFrameCountTip();
    m_defaults->setInteger(value, QString::fromLatin1(kVideoFPS));
}

void ZGVideoWindowController::countTextEdited()
{
    const qint64 v = numberIn(m_ui->tfFrameCount);
    // Example: "abc" gives 0 and becomes 1; 5000 with a maximum of 120 becomes 120; "1,000" is
    // rewritten as 1000.
    const qint64 count = v < 1 ? 1 : std::min(v, std::max<qint64>(1, m_maxFrameCount));
    m_ui->tfFrameCount->setText(QString::number(count));
    m_ui->stFrameCount->setValue(int(count));
    updateFrameCountTip();
    m_defaults->setInteger(count, QString::fromLatin1(kVideoFrameCount));
}

void ZGVideoWindowController::rateTextEdited()
{
    const qint64 v = numberIn(m_ui->tfFPS);
    const qint64 rate = v < 1 ? 1 : std::min(v, kMaxRate);
    m_ui->tfFPS->setText(QString::number(rate));
    m_ui->stFPS->setValue(int(rate));
    updateFrameCountTip();
    m_defaults->setInteger(rate, QString::fromLatin1(kVideoFPS));
}

void ZGVideoWindowController::playPauseToggle()
{
    // Any nonzero rate counts as playing.
    if (m_player->rate() != 0) {
        pauseVideo();
        return;
    }
    // At or past the end, playback restarts from 0, so Play replays instead of stopping at once.
    if (m_player->currentTime() >= m_player->duration())
        m_player->seekToTime(0);
    m_player->play();
}

void ZGVideoWindowController::stepForwardAction()
{
    m_ui->videoBar->gotoNextFrame();
}

void ZGVideoWindowController::stepBackAction()
{
    m_ui->videoBar->gotoPreFrame();
}

void ZGVideoWindowController::mutedAction()
{
    const bool muted = m_ui->btMuted->isChecked();
    m_player->setMuted(muted);
    m_ui->btMuted->setIcon(ZGVideoIcon(muted ? ZGVideoGlyph::Mute : ZGVideoGlyph::Unmute));
}

void ZGVideoWindowController::clipStartAction()
{
    // A running clip is stopped first, so its observer cannot pause playback at an out-of-date
    // end.
    if (m_playingClip)
        pauseVideo();
    m_ui->videoBar->setCurrentTimeAsStart();
}

void ZGVideoWindowController::clipEndAction()
{
    if (m_playingClip)
        pauseVideo();
    m_ui->videoBar->setCurrentTimeAsEnd();
}

void ZGVideoWindowController::clipPlayAction()
{
    playPauseClipToggle();
}

void ZGVideoWindowController::pauseVideo()
{
    // Only forward playback is paused, and a clip in progress is ended with it.
    if (m_player->rate() > 0) {
        m_player->pause();
        if (m_playingClip)
            endPlayClip();
    }
}

void ZGVideoWindowController::playPauseClipToggle()
{
    // A running clip and its observer are stopped before a new observer is added.
    if (m_playingClip)
        pauseVideo();
    m_ui->videoBar->gotoClipStart();
    m_timeObserver = m_player->addPeriodicTimeObserver([this](double now) {
        const double end = m_ui->videoBar->end();
        // Ticks may not land on the end exactly, so within 0.1 s counts as reached: with the end
        // at 5.0, a tick at 4.95 stops, and the bar then jumps to the exact clip end.
        if (m_playingClip && (now >= end || end - now < 0.1)) {
            m_player->pause();
            endPlayClip();
            m_ui->videoBar->gotoClipEnd();
        }
    });
    // Set before play, so the first tick already sees a clip in progress.
    m_playingClip = true;
    m_player->play();
}

void ZGVideoWindowController::endPlayClip()
{
    // Zero means no observer is registered.
    if (m_timeObserver)
        m_player->removeTimeObserver(m_timeObserver);
    m_timeObserver = 0;
    m_playingClip = false;
}

void ZGVideoWindowController::loadAction()
{
    if (!m_ui->videoBar->player() || m_timeArray.isEmpty())
        return;
    pauseVideo();
    const QString path = m_player->moviePath();
    // Path, times and timescale are copied before detachPlayer unloads the player.
    const QList<ZGMediaTime> times = m_timeArray;
    const qint32 scale = m_player->asset().duration.scale;
    // The clip start is floored into the movie's timescale: 1.234 s at scale 600 gives 740.
    const ZGMediaTime clipStart{qint64(std::floor(m_ui->videoBar->start() * scale)), scale};
    endSheet();
    detachPlayer();
    // The lambda holds copies, and Qt drops the timer if this controller is destroyed first.
    QTimer::singleShot(kHandOverDelayMs, this, [this, path, times, clipStart] { emit framesChosen(path, times, clipStart); });
}

void ZGVideoWindowController::closeAction()
{
    pauseVideo();
    endSheet();
    detachPlayer();
}

void ZGVideoWindowController::detachPlayer()
{
    endPlayClip();
    m_ui->videoBar->setPlayer(nullptr);
    // Clearing the picture keeps a reopened sheet from showing the last frame of the previous
    // movie.
    m_ui->videoView->setPicture(QImage());
    setControlsEnabled(false);
    // The decoder's frames are no use once the window is gone.
    m_player->unload();
}

void ZGVideoWindowController::setControlsEnabled(bool enabled)
{
    for (QWidget *control : {static_cast<QWidget *>(m_ui->btClipStart), static_cast<QWidget *>(m_ui->btClipPlay),
                             static_cast<QWidget *>(m_ui->btClipEnd), static_cast<QWidget *>(m_ui->btMuted),
                             static_cast<QWidget *>(m_ui->btStepBack), static_cast<QWidget *>(m_ui->btPlayPause),
                             static_cast<QWidget *>(m_ui->btStepForward), static_cast<QWidget *>(m_ui->btLoad)})
        control->setEnabled(enabled);
}

void ZGVideoWindowController::playerStatusChanged(ZGVideoPlayer::Status status)
{
    if (status == ZGVideoPlayer::Status::ReadyToPlay) {
        // The bar must hold the player first, since the time generators return nothing without it.
        m_ui->videoBar->setPlayer(m_player);
        setControlsEnabled(true);
        // The new clip's maximum is set before the times are computed from the stepper values.
        updateFrameCount();
        updateFrameCountTip();
        updateUIAfterAddVideo();
        showWindow();
        return;
    }
    // Every status other than ReadyToPlay disables the controls; only Failed raises an alert.
    setControlsEnabled(false);
    if (status != ZGVideoPlayer::Status::Failed)
        return;
    // The alert is released from its owner and deletes itself when closed.
    QMessageBox *alert = ZGMakeInformationalAlert(
                             ZGLocalizedString("VideoCannotOpen").arg(QFileInfo(m_player->moviePath()).fileName()),
                             m_player->error(), m_mainWindow)
                             .release();
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->open();
}

void ZGVideoWindowController::playerRateChanged(double rate)
{
    m_ui->btPlayPause->setIcon(ZGVideoIcon(rate != 0 ? ZGVideoGlyph::Pause : ZGVideoGlyph::Play));
    // When playback stops on its own, at the end or by pause, the clip's observer is removed.
    if (rate == 0 && m_playingClip)
        endPlayClip();
}

void ZGVideoWindowController::updateUIAfterAddVideo()
{
    const QSize size = m_player->asset().displaySize();
    m_ui->videoView->setVideoSize(size);
    updateWindowWithVideoSize(size);
    // The rate is still 0 here, so this starts playback.
    playPauseToggle();
}

QSize ZGVideoWindowController::windowSizeForVideoSize(const QSize &videoSize, const QSize &available) const
{
    // Growth is how far the view must change to hold the video plus 64 on each axis: a 640x360
    // video in a 500x300 view adds 204x124 to the window.
    const QSize growth = QSize(videoSize.width() + 64, videoSize.height() + 64) - m_ui->videoView->size();
    // The result fits within the full available width and 90% of its height, and is then kept at
    // least the minimum size.
    const QSizeF fitted = ZGFitWithinLimits(QSizeF(size() + growth), available.width(), 0.9 * available.height());
    return QSize(std::max(int(std::lround(fitted.width())), minimumWidth()),
                 std::max(int(std::lround(fitted.height())), minimumHeight()));
}

void ZGVideoWindowController::updateWindowWithVideoSize(const QSize &videoSize)
{
    // Activating the layout first makes videoView's size current before it is measured.
    if (layout())
        layout()->activate();
    const QScreen *screen = m_mainWindow ? m_mainWindow->screen() : this->screen();
    // With no screen at all, 1280x800 stands in for the available area.
    const QSize available = screen ? screen->availableGeometry().size() : QSize(1280, 800);
    resize(windowSizeForVideoSize(videoSize, available));
}

void ZGVideoWindowController::showWindow()
{
    if (m_mainWindow) {
        const QRect main = m_mainWindow->frameGeometry();
        // Centred on the main window, but never placed above its top edge.
        move(main.center().x() - width() / 2, std::max(main.top(), main.center().y() - height() / 2));
    }
    // open() shows the dialog window-modally without blocking.
    open();
}

void ZGVideoWindowController::endSheet()
{
    hide();
}

void ZGVideoWindowController::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
        playPauseToggle();
        break;
    case Qt::Key_Left:
        stepBackAction();
        break;
    case Qt::Key_Right:
        stepForwardAction();
        break;
    case Qt::Key_BracketLeft:
        clipStartAction();
        break;
    case Qt::Key_BracketRight:
        clipEndAction();
        break;
    case Qt::Key_P:
        clipPlayAction();
        break;
    case Qt::Key_M:
        // The check is toggled by hand and then applied, as a click would do.
        m_ui->btMuted->toggle();
        mutedAction();
        break;
    case Qt::Key_Escape:
        closeAction();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        loadAction();
        break;
    // Other keys keep QDialog's handling and are not force-accepted.
    default:
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
}

void ZGVideoWindowController::closeEvent(QCloseEvent *event)
{
    // Closing from the window frame tears down as Cancel does.
    closeAction();
    event->accept();
}
