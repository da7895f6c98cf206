/*
 * Rectangle and angle arithmetic for layout: fitting or filling one rectangle into another,
 * insetting, snapping an angle to quarter turns and shrinking a size to limits. Several steps
 * round through float, so results follow single-precision arithmetic.
 */
#include "ZGQuartzUtility.h"

#include <QtGlobal>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

bool hasPositiveSize(const QRectF &rect)
{
    return rect.width() > 0 && rect.height() > 0;
}

} // namespace

QRectF ZGZoomRect(const QRectF &source, const QRectF &target, double *scale)
{
    const float sw = float(source.width());
    const float sh = float(source.height());
    const float tw = float(target.width());
    const float th = float(target.height());
    // Checked after rounding: a side too small for a float would divide by zero.
    if (!(sw > 0.0f && sh > 0.0f && tw > 0.0f && th > 0.0f))
        return {};
    const float sourceRatio = sw / sh;
    const float targetRatio = tw / th;
    float width;
    float height;
    // When the source is wider than the target, the width fills and the height shrinks. Source
    // 200x100 into 100x100 gives 100x50 at scale 0.5, moved down 25 to centre.
    if (sourceRatio > targetRatio) {
        width = tw;
        height = tw / sourceRatio;
    } else {
        width = th * sourceRatio;
        height = th;
    }
    Q_ASSERT(std::fabs(width / height - sourceRatio) < 0.2f);
    if (scale)
        *scale = double(width / sw);
    const float dx = (tw - width) * 0.5f;
    const float dy = (th - height) * 0.5f;
    return QRectF(target.x() + double(dx), target.y() + double(dy), double(width), double(height));
}

QRectF ZGAspectFillRect(const QRectF &source, const QRectF &target)
{
    // A zero side would make the ratio infinite or undefined.
    if (!hasPositiveSize(source) || !hasPositiveSize(target))
        return {};
    const double sourceRatio = double(float(source.width() / source.height()));
    const double targetRatio = double(float(target.width() / target.height()));
    if (targetRatio > sourceRatio) {
        const double height = target.width() / sourceRatio;
        return QRectF(target.x(), target.y() + (target.height() - height) * 0.5, target.width(), height);
    }
    // Fills rather than fits, so the result overhangs target on one axis: 200x100 into 100x100
    // gives width 200, starting 50 left of target.
    const double width = sourceRatio * target.height();
    return QRectF(target.x() + (target.width() - width) * 0.5, target.y(), width, target.height());
}

QRectF ZGInsetRect(const QRectF &rect, float dx, float dy)
{
    // dx and dy are the total shrinkage, with half taken off each side: width 10 with dx 4 becomes
    // 6, moved right 2. A result with no positive area returns rect unchanged.
    const float hx = dx * 0.5f;
    const float hy = dy * 0.5f;
    const double width = rect.width() - double(2.0f * hx);
    const double height = rect.height() - double(2.0f * hy);
    if (width <= 0 || height <= 0)
        return rect;
    return QRectF(rect.x() + double(hx), rect.y() + double(hy), width, height);
}

double ZGAngleOfPoint(const QPointF &point, const QPointF &centre, double tolerance)
{
    const float pi = float(kPi);
    const float halfPi = pi / 2.0f;
    const float threeHalvesPi = pi * 3.0f / 2.0f;
    const float dx = float(point.x() - centre.x());
    const float dy = float(point.y() - centre.y());
    // The angle is measured from +y turning towards +x. A point on the centre has dy 0 and dx not
    // above 0, so it gets 3pi/2.
    if (dy == 0.0f)
        return double(dx > 0.0f ? halfPi : threeHalvesPi);

    float angle = std::atan(dx / dy);
    // The lower half adds pi and the upper left adds 2pi: (1, -1) gives 3pi/4 and (-1, 1) gives
    // 7pi/4.
    if (dy < 0.0f)
        angle = angle + pi;
    else if (dx < 0.0f)
        angle = float(double(angle) + 2.0 * kPi);

    const double a = angle;
    if (tolerance >= std::fabs(a))
        return 0.0;
    if (tolerance >= std::fabs(a - kPi / 2.0))
        return double(halfPi);
    if (tolerance >= std::fabs(a - kPi))
        return double(pi);
    if (tolerance >= std::fabs(a - kPi * 1.5))
        return double(threeHalvesPi);
    // Near 2pi snaps to 0, not 2pi: with tolerance 0.1, 6.25 returns 0.
    if (tolerance >= std::fabs(a - 2.0 * kPi))
        return 0.0;
    return a;
}

QSizeF ZGFitWithinLimits(const QSizeF &size, double maxWidth, double maxHeight)
{
    double width = size.width();
    double height = size.height();
    if (width <= 0 || height <= 0)
        return size;
    const double ratio = width / height;
    // Only shrinks, keeping the ratio. Height is checked after width, so 300x600 within 400x300
    // becomes 150x300.
    if (width > maxWidth) {
        width = maxWidth;
        height = width / ratio;
    }
    if (height > maxHeight) {
        height = maxHeight;
        width = ratio * height;
    }
    return QSizeF(width, height);
}
