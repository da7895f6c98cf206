#pragma once

#include "ZGCursorKind.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <initializer_list>

class ZGBitmapContext;

// The selection frame around the overlay being edited: a triple outline, eight round
// resize handles (nodes) and a rotate handle on a stalk. It works in the overlay's
// unrotated preview space (y down): the overlay rotates the surface before drawing
// it, and the caller un-rotates pointer positions before asking for a node.
//
// Nodes: 0 bottom left, 1 bottom middle, 2 bottom right, 3 right middle, 4 top right,
// 5 top middle, 6 top left, 7 left middle, 8 rotate, 9 three quarters across at mid
// height (never drawn), 10 none.
class ZGTracker
{
public:
    enum Node : int {
        BottomLeft = 0, BottomMiddle = 1, BottomRight = 2, RightMiddle = 3,
        TopRight = 4, TopMiddle = 5, TopLeft = 6, LeftMiddle = 7,
        RotateNode = 8, InnerNode = 9, NoNode = 10
    };

    [[nodiscard]] QRectF frame() const { return m_frame; }
    void setFrame(const QRectF &frame) { m_frame = frame; }
    [[nodiscard]] QRectF nodesBound() const { return m_frame; }

    [[nodiscard]] bool hasCornerNode() const { return m_hasCornerNode; }
    void setHasCornerNode(bool on) { m_hasCornerNode = on; }
    [[nodiscard]] bool hasMidNode() const { return m_hasMidNode; }
    void setHasMidNode(bool on) { m_hasMidNode = on; }
    [[nodiscard]] bool hasRotateNode() const { return m_hasRotateNode; }
    void setHasRotateNode(bool on) { m_hasRotateNode = on; }
    // The node the rotate stalk grows from: TopMiddle or BottomMiddle.
    [[nodiscard]] int rotateRootNode() const { return m_rotateRootNode; }
    void setRotateRootNode(int node) { m_rotateRootNode = node; }
    // Side length of the square that holds a node.
    [[nodiscard]] qint64 nodeRadius() const { return m_nodeRadius; }
    void setNodeRadius(qint64 radius) { m_nodeRadius = radius; }
    [[nodiscard]] QColor nodeColor() const { return m_nodeColor; }
    void setNodeColor(const QColor &color) { m_nodeColor = color; }
    [[nodiscard]] QColor lineColor() const { return m_lineColor; }
    void setLineColor(const QColor &color) { m_lineColor = color; }

    [[nodiscard]] QPointF positionOfNode(int node) const;
    // The rotate node stands 24 points beyond its root; for a root other than
    // TopMiddle or BottomMiddle it sits at (0, 0). NoNode and unknown numbers: (0, 0).
    [[nodiscard]] QPointF positionOfNode(int node, const QRectF &rect) const;
    // The node's square, always placed from frame(); rect is not used.
    [[nodiscard]] QRectF nodeRectInRect(const QRectF &rect, int node) const;

    [[nodiscard]] static bool isCornerNode(int node);
    [[nodiscard]] static bool isResizeNode(int node);

    // Left and top edges included, right and bottom edges excluded.
    [[nodiscard]] bool visibleAreaContainsPoint(QPointF point) const;
    // The first node, in number order, whose square holds point, filtered by the
    // flags; NoNode when none does or the first one found is switched off.
    [[nodiscard]] int nodeAtPoint(QPointF point) const;
    // The direction the node faces on screen, in radians: 0 for the bottom middle of
    // an unrotated overlay, growing by pi/4 per node counterclockwise.
    [[nodiscard]] static double angleOfNode(int node, double ownerAngle);

    // The pointer's cursor over point (already in the unrotated space) while editing
    // an overlay turned by ownerAngle.
    [[nodiscard]] ZGCursorKind cursorAtPoint(QPointF point, double ownerAngle, bool mouseDown) const;

    void drawInContext(ZGBitmapContext &context) const;
    void renderLine(ZGBitmapContext &context, const QRectF &rect) const;
    void renderNode(ZGBitmapContext &context, const QRectF &rect) const;

private:
    void renderNodes(ZGBitmapContext &context, const QRectF &rect, std::initializer_list<int> nodes) const;

    QRectF m_frame;
    bool m_hasCornerNode = true;
    bool m_hasMidNode = true;
    bool m_hasRotateNode = true;
    int m_rotateRootNode = BottomMiddle;
    qint64 m_nodeRadius = 8;
    QColor m_nodeColor = QColor::fromRgbF(0.3f, 0.8f, 0.3f, 1);
    QColor m_lineColor = Qt::white;
};
