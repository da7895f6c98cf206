/*
 * Loads a picture file into a sequential image reader and steps through its frames on a precise
 * timer, keeping the latest good frame in m_shown for painting. loadImage resets all playback
 * state and reads the first frame; imageAnimationTimerFired advances the frame index and loop
 * count and asks readFrame for the next frame, which opens a fresh reader whenever playback wraps
 * back to frame 0. imageFrame fits m_shown into the area left inside the margin, and paintEvent
 * draws it there.
 */
#include "ZGAnimatedView.h"

#include "Utility/ZGQuartzUtility.h"

#include <QFileInfo>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// A GIF frame without a duration of its own advances at this pace.
constexpr int kDefaultFrameMs = 100;

} // namespace

ZGAnimatedView::ZGAnimatedView(QWidget *parent)
    : QWidget(parent)
{
    m_animationTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_animationTimer, &QTimer::timeout, this, &ZGAnimatedView::imageAnimationTimerFired);
}

ZGAnimatedView::~ZGAnimatedView() = default;

void ZGAnimatedView::setImage(const QString &path)
{
    loadImage(path, -1);
}

void ZGAnimatedView::setImage(const QString &path, double delay)
{
    // A NaN or infinite delay falls back to the file's own timing (-1), and a negative delay
    // becomes 0.
    loadImage(path, std::isfinite(delay) ? std::max(delay, 0.0) : -1);
}

void ZGAnimatedView::loadImage(const QString &path, double delay)
{
    if (path == m_path)
        return;
    // Every counter starts again, so a new path never inherits the old picture's frame or loop
    // position.
    m_animationTimer.stop();
    m_path = path;
    m_reader.reset();
    m_shown = QImage();
    m_totalImageFrames = 0;
    m_currentImageFrame = 0;
    m_animationLoopCount = 0;
    m_currentLoopCount = 0;
    // Only regular files: a named pipe would block the reader for good.
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        m_shown = readFrame(true);
        if (m_reader) {
            // An unknown or zero count becomes 1, so such a picture gets no timer and only its
            // first frame shows.
            m_totalImageFrames = quint64(std::max(m_reader->imageCount(), 1));
            // The reader says -1 for a picture that loops for ever.
            m_animationLoopCount = std::max(m_reader->loopCount(), 0);
        }
    }
    update();
    if (m_totalImageFrames > 1) {
        // An explicit delay is in seconds, so 0.05 gives 50 ms. Otherwise the reader's own delay
        // is used, and a value of 0 or less falls back to 100 ms. An explicit 0 is not replaced;
        // it becomes 1 ms through the max below.
        int ms = delay >= 0 ? int(std::lround(delay * 1000)) : m_reader->nextImageDelay();
        if (delay < 0 && ms <= 0)
            ms = kDefaultFrameMs;
        m_animationTimer.start(std::max(ms, 1));
    }
}

QImage ZGAnimatedView::readFrame(bool restart)
{
    if (restart || !m_reader) {
        // Frames can only be read forward, so the first frame of a new loop needs a new reader.
        m_reader = std::make_unique<QImageReader>(m_path);
        // An unreadable file leaves m_reader empty, which loadImage takes as "no frames".
        if (!m_reader->canRead()) {
            m_reader.reset();
            return {};
        }
    }
    return m_reader->read();
}

void ZGAnimatedView::imageAnimationTimerFired()
{
    // With a loop count of 2, the wraps raise m_currentLoopCount to 1, 2 and then 3. The third
    // wrap stops the timer, so the frames play three times in all.
    const bool loopsDone = m_animationLoopCount != 0 && m_currentLoopCount > m_animationLoopCount;
    if (m_totalImageFrames < 2 || loopsDone)
        return;
    const bool wrapped = m_currentImageFrame + 1 >= m_totalImageFrames;
    if (wrapped) {
        ++m_currentLoopCount;
        // The loops are done: the last frame stays and the timer has nothing left to do.
        if (m_animationLoopCount != 0 && m_currentLoopCount > m_animationLoopCount) {
            m_animationTimer.stop();
            return;
        }
    }
    m_currentImageFrame = wrapped ? 0 : m_currentImageFrame + 1;
    // Only a wrap passes true, so frame 0 is read from a new reader, while later frames continue
    // the current one.
    const QImage frame = readFrame(wrapped);
    // A damaged frame leaves the last good one on show.
    if (frame.isNull())
        return;
    m_shown = frame;
    if (isVisible())
        update(imageFrame().toAlignedRect());
}

QRectF ZGAnimatedView::imageFrame() const
{
    if (m_shown.isNull())
        return {};
    const QRectF area = ZGInsetRect(QRectF(rect()), 2 * kMargin, 2 * kMargin);
    QSizeF size = m_shown.size();
    // The picture only shrinks. A 400×100 picture in a 200×200 area becomes 200×50 and is centred,
    // while a smaller picture keeps its own size.
    if (size.width() > area.width() || size.height() > area.height())
        size.scale(area.size(), Qt::KeepAspectRatio);
    return QRectF(area.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

void ZGAnimatedView::paintEvent(QPaintEvent *)
{
    if (m_shown.isNull())
        return;
    const QRectF frame = imageFrame();
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The clip keeps smooth scaling from painting outside the fitted rectangle.
    painter.setClipRect(frame);
    painter.drawImage(frame, m_shown);
}
