/*
 * Turns pointer drags on an overlay's selection nodes into new frames and angles, using only the
 * values passed in. The resize code treats node 0 as bottom left, then goes round: 1 bottom edge,
 * 2 bottom right, 3 right edge, 4 top right, 5 top edge, 6 top left, 7 left edge. Picture corners
 * pass through agreeSigns, then lockAspect; text sides move freely. ZGRotateStep serves the rotate
 * handle.
 */
#include "ZGOverlayEditing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// A smaller picture side is refused whole, not clamped.
constexpr double kImageMinimum = 10;
constexpr double kTextMinimum = 4;
constexpr double kSnap = 0.2;

// Gives both directions the same sense for a corner: signs that would shrink one side
// and grow the other are turned so that the frame grows.
void agreeSigns(int node, double &dx, double &dy)
{
    switch (node) {
    // Node 0 grows with dx < 0 and dy > 0: (3, 5) becomes (-3, 5).
    case 0:
        if (dx > 0 && dy > 0)
            dx = -dx;
        else if (dx < 0 && dy < 0)
            dy = -dy;
        break;
    case 2:
        if (dx > 0 && dy < 0)
            dy = -dy;
        else if (dx < 0 && dy > 0)
            dx = -dx;
        break;
    case 4:
        if (dx > 0 && dy > 0)
            dy = -dy;
        else if (dx < 0 && dy < 0)
            dx = -dx;
        break;
    case 6:
        if (dx > 0 && dy < 0)
            dx = -dx;
        else if (dx < 0 && dy > 0)
            dy = -dy;
        break;
    default:
        break;
    }
}

// dx = ratio * dy when the height leads, else dy = dx / ratio; ratio carries the
// corner's sign.
void lockAspect(bool byHeight, double ratio, double &dx, double &dy)
{
    if (byHeight)
        dx = ratio * dy;
    else
        dy = dx / ratio;
}

} // namespace

ZGFixedCorner ZGFixedCornerOfNode(int node)
{
    switch (node) {
    case 1:
    case 2:
    case 3:
        return ZGFixedCorner::TopLeft;
    case 0:
        return ZGFixedCorner::TopRight;
    case 4:
    case 5:
        return ZGFixedCorner::BottomLeft;
    default:
        return ZGFixedCorner::BottomRight;
    }
}

QPointF ZGCornerOfRect(const QRectF &rect, ZGFixedCorner corner)
{
    switch (corner) {
    case ZGFixedCorner::TopLeft:
        return {rect.x(), rect.y()};
    case ZGFixedCorner::TopRight:
        return {rect.x() + rect.width(), rect.y()};
    case ZGFixedCorner::BottomLeft:
        return {rect.x(), rect.y() + rect.height()};
    case ZGFixedCorner::BottomRight:
        break;
    }
    return {rect.x() + rect.width(), rect.y() + rect.height()};
}

QRectF ZGResizeImageFrame(const QRectF &frame, int node, double dx, double dy, double aspectRatio)
{
    if (dx == 0 && dy == 0)
        return frame;
    const double r = aspectRatio;
    const double x = frame.x();
    const double y = frame.y();
    const double w = frame.width();
    const double h = frame.height();
    // The larger movement, compared before the signs agree, decides the size.
    const bool byHeight = std::abs(dy) * r > std::abs(dx);
    agreeSigns(node, dx, dy);
    QRectF resized;
    // Example: frame (0, 0, 100, 50), r = 2, node 2, (10, -3): 3 * 2 is not above 10, so the width
    // leads; agreeSigns makes dy 3 and lockAspect sets dy = 10 / 2 = 5, giving (0, 0, 110, 55).
    switch (node) {
    case 0:
        // Negated at nodes 0 and 4, where growing width and growing height have opposite signs.
        lockAspect(byHeight, -r, dx, dy);
        resized = QRectF(x + dx, y, w - dx, h + dy);
        break;
    case 2:
        lockAspect(byHeight, r, dx, dy);
        resized = QRectF(x, y, w + dx, h + dy);
        break;
    case 4:
        lockAspect(byHeight, -r, dx, dy);
        resized = QRectF(x, y + dy, w + dx, h - dy);
        break;
    case 6:
        lockAspect(byHeight, r, dx, dy);
        resized = QRectF(x + dx, y + dy, w - dx, h - dy);
        break;
    case 1:
        // Edge nodes use only the movement across their edge and derive the other side from r.
        resized = QRectF(x, y, w + r * dy, h + dy);
        break;
    case 3:
        resized = QRectF(x, y, w + dx, h + dx / r);
        break;
    case 5:
        resized = QRectF(x, y + dy, w - r * dy, h - dy);
        break;
    case 7:
        resized = QRectF(x + dx, y + dx / r, w - dx, h - dx / r);
        break;
    default:
        return frame;
    }
    // NaN sides fail the test too: the frame stays.
    if (!(resized.width() >= kImageMinimum && resized.height() >= kImageMinimum))
        return frame;
    return resized;
}

QRectF ZGResizeTextFrame(const QRectF &frame, int node, double dx, double dy)
{
    if ((dx == 0 && dy == 0) || node < 0 || node > 7)
        return frame;
    const double x = frame.x();
    const double y = frame.y();
    const double w = frame.width();
    const double h = frame.height();
    // Left nodes move the left edge, top nodes the top edge.
    const bool left = node == 0 || node == 6 || node == 7;
    const bool right = node == 2 || node == 3 || node == 4;
    const bool top = node == 4 || node == 5 || node == 6;
    const bool bottom = node == 0 || node == 1 || node == 2;
    // Example: (10, 10, 20, 8), node 6, (30, 2): width max(-10, 4) = 4, x = 26; height 6, y = 12;
    // the right and bottom edges stay at 30 and 18.
    const double width = std::max(left ? w - dx : right ? w + dx : w, kTextMinimum);
    const double height = std::max(top ? h - dy : bottom ? h + dy : h, kTextMinimum);
    return {left ? x + w - width : x, top ? y + h - height : y, width, height};
}

QPointF ZGKeptCornerCentre(const QRectF &oldRect, const QRectF &newRect, ZGFixedCorner corner)
{
    // When the corner held, this is the old centre: (0, 0, 100, 50) to (0, 0, 110, 55) at TopLeft
    // gives v = (-50, -25), returning (50, 25).
    const QPointF centre = oldRect.center();
    const QPointF oldCorner = ZGCornerOfRect(oldRect, corner);
    const QPointF v(float(oldCorner.x() - centre.x()), float(oldCorner.y() - centre.y()));
    return ZGCornerOfRect(newRect, corner) - v;
}

ZGRotationStep ZGRotateStep(double angle, double a0, double a1)
{
    constexpr double pi = std::numbers::pi;
    // The wrap is applied once, so a result beyond one more turn either way stays outside 0..2pi.
    double theta = angle + (a0 - a1);
    if (theta > 2 * pi)
        theta -= 2 * pi;
    else if (theta < 0)
        theta += 2 * pi;
    // Example: 1.52 lies 0.05 from pi / 2, so it becomes pi / 2 and snapped is true.
    double snapped = theta;
    if (std::abs(snapped) < kSnap)
        snapped = 0;
    else if (std::abs(snapped - pi / 2) < kSnap)
        snapped = pi / 2;
    // At most one window can match, as the quarter turns lie about 1.57 apart.
    if (std::abs(snapped - pi) < kSnap)
        snapped = pi;
    if (std::abs(snapped - 3 * pi / 2) < kSnap)
        snapped = 3 * pi / 2;
    if (std::abs(snapped - 2 * pi) < kSnap)
        snapped = 0;
    return {snapped, snapped != theta};
}
