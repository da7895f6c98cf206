/*
 * Places, hit-tests and draws the selection frame's handles from one stored frame rectangle.
 * positionOfNode derives each handle's point from a rectangle, nodeRectInRect turns it into a
 * square of side nodeRadius, and nodeAtPoint and cursorAtPoint test the pointer against those
 * squares in node number order, filtered by the three visibility flags. drawInContext paints the
 * outlines and stalk first and the handles after, so the handles cover the lines.
 */
#include "ZGTracker.h"

#include "Utility/ZGBitmapContext.h"

#include <QtMath>

namespace {

// How far the rotate node stands beyond its root.
constexpr double kRotateStalk = 24;

// Half-open on both axes: a point exactly on x + width or y + height is outside, so two squares
// that share an edge never both claim it.
bool squareContains(const QRectF &square, QPointF point)
{
    return point.x() >= square.x() && point.x() < square.x() + square.width() && point.y() >= square.y()
           && point.y() < square.y() + square.height();
}

} // namespace

QPointF ZGTracker::positionOfNode(int node) const
{
    return positionOfNode(node, m_frame);
}

QPointF ZGTracker::positionOfNode(int node, const QRectF &rect) const
{
    const double x = rect.x();
    const double y = rect.y();
    const double w = rect.width();
    const double h = rect.height();
    switch (node) {
    case BottomLeft: return {x, y + h};
    case BottomMiddle: return {x + w / 2, y + h};
    case BottomRight: return {x + w, y + h};
    case RightMiddle: return {x + w, y + h / 2};
    case TopRight: return {x + w, y};
    case TopMiddle: return {x + w / 2, y};
    case TopLeft: return {x, y};
    case LeftMiddle: return {x, y + h / 2};
    // Example: frame (10, 20, 100, 50) with root BottomMiddle puts the rotate node at (60, 94), 24
    // points below the bottom edge's midpoint.
    case RotateNode:
        if (m_rotateRootNode == TopMiddle)
            return {x + w / 2, y - kRotateStalk};
        if (m_rotateRootNode == BottomMiddle)
            return {x + w / 2, y + h + kRotateStalk};
        return {};
    case InnerNode: return {x + 0.75 * w, y + h / 2};
    default: return {};
    }
}

QRectF ZGTracker::nodeRectInRect(const QRectF &, int node) const
{
    const QPointF position = positionOfNode(node);
    // With the default radius of 8, a node at (10, 70) gets the square (6, 66, 8, 8), centred on
    // the node.
    const double half = float(m_nodeRadius) * 0.5f;
    const double side = double(m_nodeRadius);
    return {position.x() - half, position.y() - half, side, side};
}

bool ZGTracker::isCornerNode(int node)
{
    return node == BottomLeft || node == BottomRight || node == TopRight || node == TopLeft;
}

bool ZGTracker::isResizeNode(int node)
{
    // Relies on the eight edge nodes being numbered 0 to 7 in the enum; reordering it would change
    // which nodes resize.
    return node >= BottomLeft && node <= LeftMiddle;
}

bool ZGTracker::visibleAreaContainsPoint(QPointF point) const
{
    return squareContains(m_frame, point);
}

int ZGTracker::nodeAtPoint(QPointF point) const
{
    // RotateNode (8) is tested before InnerNode (9), so where their squares overlap the rotate
    // handle wins.
    for (int node = BottomLeft; node <= InnerNode; ++node) {
        if (!squareContains(nodeRectInRect(m_frame, node), point))
            continue;
        if ((node == RotateNode && !m_hasRotateNode) || (isCornerNode(node) && !m_hasCornerNode))
            return NoNode;
        if (isCornerNode(node))
            return node;
        return m_hasMidNode ? node : NoNode;
    }
    return NoNode;
}

double ZGTracker::angleOfNode(int node, double ownerAngle)
{
    double base = 0;
    switch (node) {
    case BottomRight: base = M_PI / 4; break;
    case RightMiddle: base = M_PI / 2; break;
    case TopRight: base = 3 * M_PI / 4; break;
    case TopMiddle: base = M_PI; break;
    case TopLeft: base = 5 * M_PI / 4; break;
    case LeftMiddle: base = 3 * M_PI / 2; break;
    case BottomLeft: base = 7 * M_PI / 4; break;
    default: break;
    }
    // Adding 2 pi keeps the sum positive for an owner angle below 2 pi. Example: TopMiddle (pi)
    // with ownerAngle pi/2 gives 5 pi/2, folded back to pi/2.
    double a = 2 * M_PI - ownerAngle + base;
    if (a > 2 * M_PI)
        a -= 2 * M_PI;
    return a;
}

ZGCursorKind ZGTracker::cursorAtPoint(QPointF point, double ownerAngle, bool mouseDown) const
{
    // InnerNode is neither a resize nor the rotate node, so over it the cursor stays the hand or
    // arrow chosen here.
    ZGCursorKind cursor = visibleAreaContainsPoint(point) ? ZGCursorKind::OpenHand : ZGCursorKind::Arrow;
    const int node = nodeAtPoint(point);
    if (isResizeNode(node) && (m_hasMidNode || isCornerNode(node)))
        cursor = ZGCursorKindForNodeAngle(angleOfNode(node, ownerAngle));
    else if (node == RotateNode)
        cursor = ZGCursorKind::Rotate;
    // Only the hand closes while the button is down; a resize or rotate cursor stays as it is.
    if (cursor == ZGCursorKind::OpenHand && mouseDown)
        cursor = ZGCursorKind::ClosedHand;
    return cursor;
}

void ZGTracker::drawInContext(ZGBitmapContext &context) const
{
    renderLine(context, m_frame);
    renderNode(context, m_frame.adjusted(1, 1, -1, -1));
}

void ZGTracker::renderLine(ZGBitmapContext &context, const QRectF &rect) const
{
    context.save();
    context.setStrokeColor(QColor::fromRgbF(0, 0, 0, 0.6f));
    context.strokeRect(rect);
    // Each outline is inset one point further, giving a dark, a light grey and a white ring from
    // outside in.
    context.setStrokeColor(QColor::fromRgbF(0.9f, 0.9f, 0.9f, 0.9f));
    context.strokeRect(rect.adjusted(1, 1, -1, -1));
    context.setStrokeColor(Qt::white);
    context.strokeRect(rect.adjusted(2, 2, -2, -2));
    if (m_hasRotateNode) {
        // The stalk is stroked in the white set just above, from its root node to the rotate node.
        context.setLineWidth(1);
        context.moveTo(positionOfNode(m_rotateRootNode, rect));
        context.addLineTo(positionOfNode(RotateNode, rect));
        context.strokePath();
    }
    context.restore();
}

void ZGTracker::renderNode(ZGBitmapContext &context, const QRectF &rect) const
{
    // Later groups paint over earlier ones, so the rotate handle lies above the mid handles and
    // those above the corners.
    if (m_hasCornerNode)
        renderNodes(context, rect, {BottomLeft, BottomRight, TopRight, TopLeft});
    if (m_hasMidNode)
        renderNodes(context, rect, {LeftMiddle, RightMiddle, TopMiddle, BottomMiddle});
    if (m_hasRotateNode)
        renderNodes(context, rect, {RotateNode});
}

void ZGTracker::renderNodes(ZGBitmapContext &context, const QRectF &rect, std::initializer_list<int> nodes) const
{
    context.save();
    context.setFillColor(m_nodeColor);
    // All fills come before all outlines, so a neighbouring handle's fill never hides another
    // handle's outline.
    for (const int node : nodes)
        context.fillEllipse(nodeRectInRect(rect, node));
    context.setStrokeColor(m_lineColor);
    for (const int node : nodes)
        context.strokeEllipse(nodeRectInRect(rect, node));
    context.restore();
}
