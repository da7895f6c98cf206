/*
 * Draws the movie timeline and turns presses and drags into seeks and clip edits. Times map to x
 * through xOfTime and timeOfX over the track's width, and a zero duration counts as no movie. The
 * clip is m_start and m_end in seconds, kept so that start never passes end. The player's periodic
 * time observer refreshes the time labels and repaints. The player and labels are held by
 * QPointer, so a deleted one reads as null.
 */
#include "ZGVideoBar.h"

#include "Platform/ZGServices.h"
#include "Platform/ZGStrings.h"
#include "Video/ZGVideoPlayer.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// Horizontal margin on both sides of the track; kTopGap is the track's top.
constexpr double kInset = 4;
constexpr double kTopGap = 5;
// Frames moved by each step button.
constexpr int kStepFrames = 10;

// The clip handle: a light rounded bar taller than the track.
QImage clipTrackPicture()
{
    // 20 pixels tall against the 8-pixel track, so the handle sticks out 6 pixels above and below.
    QImage picture(QSize(9, 20), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(240, 240, 240));
    // Half-pixel offsets put the 1-pixel pen on whole pixels.
    p.drawRoundedRect(QRectF(0.5, 0.5, 8, 19), 3, 3);
    p.setPen(QPen(QColor(150, 150, 150), 1));
    p.drawLine(QPointF(4.5, 6), QPointF(4.5, 14));
    return picture;
}

// The playhead: a white disc with a dark rim.
QImage playTrackPicture()
{
    QImage picture(QSize(13, 13), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(0.5, 0.5, 12, 12));
    return picture;
}

} // namespace

ZGVideoBar::ZGVideoBar(QWidget *parent)
    : QWidget(parent)
    , m_clipTrack(clipTrackPicture())
    , m_playTrack(playTrackPicture())
{
    // The clip fill runs from the first colour at the bottom to the second at the top.
    m_gradient.setColorAt(0, QColor(50, 169, 226));
    m_gradient.setColorAt(1, QColor(1, 148, 231));
    // Move events arrive only while a button is held, which mouseMoveEvent also requires.
    setMouseTracking(false);
    setCursor(Qt::PointingHandCursor);
}

ZGVideoBar::~ZGVideoBar()
{
    // The observer's callback captures this, so it must go before the widget does.
    if (m_player)
        m_player->removeTimeObserver(m_timeObserverToken);
}

void ZGVideoBar::setLabels(QLabel *tfClip, QLabel *tfPlayed, QLabel *tfRemain)
{
    m_tfClip = tfClip;
    m_tfPlayed = tfPlayed;
    m_tfRemain = tfRemain;
}

void ZGVideoBar::setPlayer(ZGVideoPlayer *player)
{
    // The old player's observer is removed before switching, so its callback no longer repaints
    // this bar.
    if (m_player)
        m_player->removeTimeObserver(m_timeObserverToken);
    m_timeObserverToken = 0;
    m_player = player;
    m_start = 0;
    // A new player starts with the clip covering the whole movie.
    m_end = player ? player->duration() : 0;
    if (player) {
        // The callback ignores its time argument and reads currentTime.
        m_timeObserverToken = player->addPeriodicTimeObserver([this](double) {
            updateVideoTip();
            update();
        });
    }
    updateVideoTip();
    updateClipTip();
    update();
}

bool ZGVideoBar::hasMovie() const
{
    return m_player && m_player->duration() > 0;
}

double ZGVideoBar::duration() const
{
    return m_player ? m_player->duration() : 0;
}

double ZGVideoBar::currentTime() const
{
    return m_player ? m_player->currentTime() : 0;
}

void ZGVideoBar::setCurrentTime(double seconds)
{
    if (!m_player)
        return;
    m_player->seekToTime(seconds);
    update();
    updateVideoTip();
}

void ZGVideoBar::gotoTime(double seconds)
{
    if (!m_player)
        return;
    if (m_player->rate() >= 0)
        m_player->pause();
    setCurrentTime(seconds);
}

void ZGVideoBar::setClipStart(double seconds)
{
    m_start = seconds;
    // Keeps start at or before end. For example, clip 2..5 with setClipStart(7) becomes 7..7.
    if (m_start > m_end)
        m_end = seconds;
    update();
    updateClipTip();
}

void ZGVideoBar::setClipEnd(double seconds)
{
    m_end = seconds;
    // Same rule from the other side: clip 2..5 with setClipEnd(1) becomes 1..1.
    if (m_end < m_start)
        m_start = seconds;
    update();
    updateClipTip();
}

void ZGVideoBar::gotoNextFrame()
{
    if (m_player)
        m_player->stepByCount(kStepFrames);
}

void ZGVideoBar::gotoPreFrame()
{
    if (m_player)
        m_player->stepByCount(-kStepFrames);
}

void ZGVideoBar::updateVideoTip()
{
    const double now = currentTime();
    if (m_tfPlayed)
        m_tfPlayed->setText(ZGFormatDuration(now));
    if (m_tfRemain)
        m_tfRemain->setText(u'-' + ZGFormatDuration(std::max(0.0, duration() - now)));
}

QString ZGVideoBar::clipLengthText(double length)
{
    // For example, 75.456 gives hundredths 46 and s 75: hours 0, minutes 1, so "01:15.46s".
    const int hundredths = int(std::lround((length - std::trunc(length)) * 100));
    const qint64 s = qint64(std::trunc(length));
    QString text;
    // Hours within a day; whole days are dropped.
    const qint64 hours = s / 3600 - (s / 86400) * 24;
    if (hours > 0)
        text += QString::asprintf("%02lld:", static_cast<long long>(hours));
    const qint64 minutes = s / 60 - (s / 3600) * 60;
    if (minutes > 0)
        text += QString::asprintf("%02lld:", static_cast<long long>(minutes));
    text += QString::asprintf("%02lld.%02ds", static_cast<long long>(s % 60), hundredths);
    return text;
}

void ZGVideoBar::updateClipTip()
{
    if (m_tfClip)
        m_tfClip->setText(ZGLocalizedString("ClipDuration") + clipLengthText(m_end - m_start));
    emit clipChanged();
}

QRectF ZGVideoBar::barRect() const
{
    return QRectF(kInset, kTopGap, width() - 2 * kInset, m_barHeight);
}

double ZGVideoBar::xOfTime(double seconds) const
{
    const double d = duration();
    // With no duration, every time maps to the left inset.
    return kInset + (d > 0 ? seconds / d : 0) * (width() - 2 * kInset);
}

double ZGVideoBar::timeOfX(double x) const
{
    // Not clamped: points outside the track give times before 0 or past the duration.
    return duration() * (x - kInset) / (width() - 2 * kInset);
}

QRectF ZGVideoBar::handleRect(double seconds) const
{
    const QSizeF size = m_clipTrack.size();
    const QPointF centre(xOfTime(seconds), barRect().center().y());
    return QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size);
}

QSize ZGVideoBar::sizeHint() const
{
    return QSize(400, 22);
}

QSize ZGVideoBar::minimumSizeHint() const
{
    return QSize(120, 22);
}

void ZGVideoBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = barRect();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::black);
    p.drawRoundedRect(track, 3, 3);
    const double c = track.center().y();
    if (hasMovie()) {
        // The clip runs from the start x to the end x, 1 pixel inside the track top and bottom.
        const QRectF clip(QPointF(xOfTime(m_start), track.top() + 1), QPointF(xOfTime(m_end), track.bottom() - 1));
        if (clip.width() > 0) {
            QLinearGradient fill = m_gradient;
            // The gradient is stretched over this clip's height at each paint.
            fill.setStart(0, clip.bottom());
            fill.setFinalStop(0, clip.top());
            p.setBrush(fill);
            p.setPen(QPen(QColor(0, 118, 185), 1));
            p.drawRoundedRect(clip, 2, 2);
        }
        // Handles are drawn after the fill so they sit on top of it.
        p.drawImage(handleRect(m_start).topLeft(), m_clipTrack);
        p.drawImage(handleRect(m_end).topLeft(), m_clipTrack);
    }
    // Without a movie, the playhead rests at the left edge.
    const double x = hasMovie() ? xOfTime(currentTime()) : kInset;
    p.drawImage(QPointF(x - m_playTrack.width() / 2.0, c - m_playTrack.height() / 2.0), m_playTrack);
}

void ZGVideoBar::mousePressEvent(QMouseEvent *event)
{
    if (!hasMovie() || event->button() != Qt::LeftButton)
        return;
    const QPointF p = event->position();
    // Half-open test: the right and bottom edges are outside.
    const auto inside = [&p](const QRectF &r) {
        return p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom();
    };
    m_draggingNode = Node::Nothing;
    // The start handle is tested first, so when start equals end a press grabs the start.
    if (inside(handleRect(m_start))) {
        m_draggingNode = Node::StartHandle;
        gotoTime(m_start);
    } else if (inside(handleRect(m_end))) {
        m_draggingNode = Node::EndHandle;
        gotoTime(m_end);
    } else if (inside(barRect())) {
        m_draggingNode = Node::Track;
        gotoTime(timeOfX(p.x()));
    }
    // Set even when nothing was hit, so a later drag still scrubs.
    m_isMouseDown = true;
}

void ZGVideoBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_isMouseDown || !hasMovie())
        return;
    // Clamped to the movie. For example, with width 408, x 204 gives 200/400, half the duration.
    const double t = duration() * std::clamp((event->position().x() - kInset) / (width() - 2 * kInset), 0.0, 1.0);
    if (m_draggingNode == Node::EndHandle) {
        if (m_start < t) {
            setClipEnd(t);
        } else {
            setClipEnd(m_start);
            setClipStart(t);
            m_draggingNode = Node::StartHandle;
        }
    } else if (m_draggingNode == Node::StartHandle) {
        if (m_end > t) {
            setClipStart(t);
        } else {
            // Mirror of the end-handle crossing: clip 2..6 dragged to 8 becomes 6..8.
            setClipStart(m_end);
            setClipEnd(t);
            m_draggingNode = Node::EndHandle;
        }
    }
    // Every move seeks, so the picture follows a handle drag, and with no handle grabbed it
    // scrubs.
    gotoTime(t);
}

void ZGVideoBar::mouseReleaseEvent(QMouseEvent *)
{
    m_isMouseDown = false;
    m_draggingNode = Node::Nothing;
}
