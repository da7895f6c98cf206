/*
 * Plain geometry the overlays and the preview share; each function depends only on its arguments.
 */
#include "ZGOverlayGeometry.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

// Example: start 2, end 3 shows indices 1 and 2 only.
bool ZGShowsInFrame(qint64 start, qint64 end, qint64 index)
{
    // index < end keeps index + 1 from overflowing.
    return index < end && start <= index + 1;
}

bool ZGIsFiniteRect(const QRectF &rect)
{
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width())
           && std::isfinite(rect.height());
}

QRectF ZGScaleRect(const QRectF &rect, QSizeF scale)
{
    return {rect.x() * scale.width(), rect.y() * scale.height(), rect.width() * scale.width(),
            rect.height() * scale.height()};
}

QPointF ZGConvertPoint(QPointF point, QPointF centre, double angle)
{
    const double dx = point.x() - centre.x();
    const double dy = point.y() - centre.y();
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // This is the inverse of the turn in ZGRotateCenterFrame: with angle pi / 2 about the origin,
    // (0, 1) maps back to (1, 0).
    return {centre.x() + dx * c + dy * s, centre.y() - dx * s + dy * c};
}

QRectF ZGRotateCenterFrame(const QRectF &frame, double angle, QPointF centre)
{
    const double mx = frame.x() + frame.width() / 2;
    const double my = frame.y() + frame.height() / 2;
    if (centre.x() == mx && centre.y() == my)
        return frame;
    const double cx = float(centre.x());
    const double cy = float(centre.y());
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Example: frame (0, 0, 100, 50), centre (0, 25), angle pi / 2: the midpoint (50, 25) turns to
    // (0, 75), so the frame moves by (-50, 50).
    const double turnedX = cx + (mx - cx) * c - (my - cy) * s;
    const double turnedY = cy + (mx - cx) * s + (my - cy) * c;
    const double dx = float(turnedX - mx);
    const double dy = float(turnedY - my);
    return frame.translated(dx, dy);
}

QSizeF ZGShadowOffset(float reference, float offsetPercent, float angleDegrees)
{
    // Example: reference 200 at 10 percent is 20; angle 0 gives (20, 0), angle 90 about (0, -20).
    const float distance = reference * offsetPercent / 100.0f;
    const float theta = float(double(angleDegrees) * M_PI / 180.0);
    return {double(std::cos(theta)) * double(distance), -double(std::sin(theta)) * double(distance)};
}

QRectF ZGPlacePicture(QSizeF picture, QSizeF canvas)
{
    double w = picture.width();
    double h = picture.height();
    const double halfW = canvas.width() / 2;
    const double halfH = canvas.height() / 2;
    if (!(w > 0 && h > 0 && halfW > 0 && halfH > 0))
        return {};
    // Only larger pictures shrink: 800 x 200 on 400 x 300 scales by min(0.25, 0.75) to 200 x 50 at
    // (100, 125).
    if (w > halfW || h > halfH) {
        const double s = std::min(halfW / w, halfH / h);
        w *= s;
        h *= s;
    }
    return {(canvas.width() - w) / 2, (canvas.height() - h) / 2, w, h};
}
