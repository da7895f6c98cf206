/*
 * Paints the current picture centred inside the view's rect after ZGInsetRect by 32 on each axis,
 * shrunk to fit but never enlarged, over a dark grey fill. The layout follows the size given to
 * setVideoSize, or the picture's own size while that is empty. On each resize the view reports
 * that inset area in device pixels, so the supplier can decode pictures at the size they will be
 * drawn and paintEvent can copy them without scaling.
 */
#include "ZGVideoView.h"

#include "Utility/ZGQuartzUtility.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

ZGVideoView::ZGVideoView(QWidget *parent)
    : QWidget(parent)
{
    // Every paint fills the whole exposed rect first, so Qt need not clear the background
    // beforehand.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ZGVideoView::setVideoSize(const QSizeF &size)
{
    m_videoSize = size;
    update();
}

void ZGVideoView::setPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

QRectF ZGVideoView::contentRect(const QSizeF &viewSize, const QSizeF &videoSize)
{
    const QRectF area = ZGInsetRect(QRectF(QPointF(0, 0), viewSize), 32, 32);
    const double vw = videoSize.width();
    const double vh = videoSize.height();
    // An unknown or degenerate video size gives an empty rect.
    if (vw <= 0 || vh <= 0)
        return QRectF();
    double s = 1;
    // Example: a 1920x1080 video in an 800x600 area gives s = min(0.4167, 0.5556), so about
    // 800x450, centred with 75 spare above and below; a 400x300 video keeps s = 1.
    if (vw > area.width() || vh > area.height())
        s = std::min(area.width() / vw, area.height() / vh);
    const QSizeF size(vw * s, vh * s);
    return QRectF(area.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

QSize ZGVideoView::pictureArea() const
{
    const QRectF area = ZGInsetRect(QRectF(rect()), 32, 32);
    const double ratio = devicePixelRatioF();
    // Rounded up and kept at least 1, so a collapsed view still asks for a usable size; at ratio
    // 2, a width of 400.5 gives 801.
    return QSize(std::max(1, int(std::ceil(area.width() * ratio))), std::max(1, int(std::ceil(area.height() * ratio))));
}

void ZGVideoView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    emit pictureAreaChanged(pictureArea());
}

QRectF ZGVideoView::contentRect() const
{
    return contentRect(size(), m_videoSize.isEmpty() ? QSizeF(m_picture.size()) : m_videoSize);
}

void ZGVideoView::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.fillRect(event->rect(), QColor(62, 62, 64));
    if (m_picture.isNull())
        return;
    const QRectF target = contentRect();
    const double ratio = devicePixelRatioF();
    // Pictures come decoded at the size they are shown at: copied as they are, not
    // filtered through a scaling that changes nothing but costs the UI thread.
    if (std::abs(target.width() * ratio - m_picture.width()) <= 1
        && std::abs(target.height() * ratio - m_picture.height()) <= 1) {
        QImage shown = m_picture;
        // With the ratio set on the copy, drawImage reads its size as device pixels, so an
        // 800-pixel-wide picture at ratio 2 covers 400 logical pixels.
        shown.setDevicePixelRatio(ratio);
        p.drawImage(target.topLeft().toPoint(), shown);
        return;
    }
    // Smooth filtering is paid for only when the picture really has to be scaled.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, m_picture);
}
