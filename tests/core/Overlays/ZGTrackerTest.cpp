/*
 * Tests the selection tracker's handle geometry, hit testing, cursor choice and drawing. A tracker
 * is configured with a frame, a rotate-stalk root and flags for its corner, middle and rotate
 * nodes. Queries then map points to node numbers 0–9, or 10 for no node, and node angles to cursor
 * kinds.
 */
#include "Overlays/ZGTracker.h"
#include "Utility/ZGBitmapContext.h"

#include <QtMath>
#include <gtest/gtest.h>

namespace {

// The root defaults to TopMiddle here, the way overlays use it, whereas a bare tracker starts at
// BottomMiddle.
ZGTracker trackerFor(const QRectF &frame, int root = ZGTracker::TopMiddle)
{
    ZGTracker tracker;
    tracker.setFrame(frame);
    tracker.setRotateRootNode(root);
    return tracker;
}

TEST(ZGTracker, NodePositions)
{
    const ZGTracker tracker = trackerFor(QRectF(10, 20, 100, 50));
    // For the frame x 10..110, y 20..70, nodes 0–7 walk the edge starting at (left, y 70). Node 8
    // is the rotate node, 24 beyond its root at (60, 20). Node 9 is the inner node, three quarters
    // across at mid height.
    const QPointF expected[] = {{10, 70}, {60, 70}, {110, 70}, {110, 45}, {110, 20},
                                {60, 20}, {10, 20}, {10, 45}, {60, -4}, {85, 45}};
    for (int node = 0; node <= 9; ++node)
        EXPECT_EQ(tracker.positionOfNode(node), expected[node]) << "node " << node;
    // With a BottomMiddle root the stalk grows from y 70 the other way, to 94. A root that is
    // neither middle puts node 8 at the origin.
    EXPECT_EQ(trackerFor(QRectF(10, 20, 100, 50), ZGTracker::BottomMiddle).positionOfNode(8), QPointF(60, 94));
    EXPECT_EQ(trackerFor(QRectF(10, 20, 100, 50), 3).positionOfNode(8), QPointF(0, 0));
    // A new tracker grows its stalk from the bottom; overlays move it to the top.
    EXPECT_EQ(ZGTracker().rotateRootNode(), ZGTracker::BottomMiddle);
    // Node 9 is placed in the given rect: 0.75 × 40 = 30 across and 8 / 2 = 4 down.
    EXPECT_EQ(tracker.positionOfNode(9, QRectF(0, 0, 40, 8)), QPointF(30, 4));
    // The square always comes from the tracker's own frame.
    EXPECT_EQ(tracker.nodeRectInRect(QRectF(500, 500, 1, 1), 0), QRectF(6, 66, 8, 8));
    EXPECT_EQ(tracker.nodesBound(), tracker.frame());
}

TEST(ZGTracker, HitTestTable)
{
    struct Case {
        const char *name;
        QPointF point;
        bool corners, mids, rotate;
        int node;
    };
    // Squares are half-open, so (6, 66) hits node 0 but (14, 74) does not. Turning mid nodes off
    // also stops hits on the rotate node. The inner node is hit even though it is never drawn.
    const Case cases[] = {
        {"corner square's top-left edge", {6, 66}, true, true, true, 0},
        {"just inside right and bottom", {13.9, 73.9}, true, true, true, 0},
        {"right and bottom edges excluded", {14, 74}, true, true, true, 10},
        {"bottom middle", {60, 70}, true, true, true, 1},
        {"right middle", {113, 48}, true, true, true, 3},
        {"top right", {110, 20}, true, true, true, 4},
        {"rotate node", {60, -4}, true, true, true, 8},
        {"hidden inner node", {85, 45}, true, true, true, 9},
        {"inside, on no node", {40, 35}, true, true, true, 10},
        {"far outside", {500, 500}, true, true, true, 10},
        {"corner off", {10, 70}, false, true, true, 10},
        {"corner off, middle still hit", {60, 70}, false, true, true, 1},
        {"mids off", {60, 70}, true, false, true, 10},
        {"mids off: rotate node drawn but not hit", {60, -4}, true, false, true, 10},
        {"mids off: corner still hit", {110, 20}, true, false, true, 4},
        {"rotate off", {60, -4}, true, true, false, 10},
    };
    for (const Case &c : cases) {
        // Each case gets a fresh tracker, so flags from one row never carry into the next.
        ZGTracker tracker = trackerFor(QRectF(10, 20, 100, 50));
        tracker.setHasCornerNode(c.corners);
        tracker.setHasMidNode(c.mids);
        tracker.setHasRotateNode(c.rotate);
        EXPECT_EQ(tracker.nodeAtPoint(c.point), c.node) << c.name;
    }
}

TEST(ZGTracker, OverlappingSquaresOfATinyFrameGoToTheLowerNumber)
{
    ZGTracker tracker = trackerFor(QRectF(0, 0, 4, 4));
    // Nodes 0, 1, 2, 3, 7 and 9 all hold the centre; 0 comes first.
    EXPECT_EQ(tracker.nodeAtPoint(QPointF(2, 2)), 0);
    // Corner off: the first square found is node 0, so nothing is hit at all.
    tracker.setHasCornerNode(false);
    EXPECT_EQ(tracker.nodeAtPoint(QPointF(2, 2)), 10);
}

TEST(ZGTracker, VisibleAreaExcludesRightAndBottomEdges)
{
    const ZGTracker tracker = trackerFor(QRectF(10, 20, 100, 50));
    // The visible area is the half-open frame: x from 10 up to but not including 110, and y from
    // 20 up to but not including 70.
    EXPECT_TRUE(tracker.visibleAreaContainsPoint(QPointF(10, 20)));
    EXPECT_TRUE(tracker.visibleAreaContainsPoint(QPointF(109.99, 69.99)));
    EXPECT_FALSE(tracker.visibleAreaContainsPoint(QPointF(110, 40)));
    EXPECT_FALSE(tracker.visibleAreaContainsPoint(QPointF(40, 70)));
    EXPECT_FALSE(tracker.visibleAreaContainsPoint(QPointF(9.99, 40)));
    EXPECT_TRUE(ZGTracker::isCornerNode(6));
    EXPECT_FALSE(ZGTracker::isCornerNode(5));
    EXPECT_TRUE(ZGTracker::isResizeNode(7));
    EXPECT_FALSE(ZGTracker::isResizeNode(8));
}

TEST(ZGTracker, NodeAnglesAndCursors)
{
    struct Case {
        int node;
        double ownerAngle;
        double angle;
        ZGCursorKind cursor;
    };
    // With no owner rotation, nodes step by π/4: node 1 sits at 2π rather than 0, and node 5 at π.
    // The owner angle is subtracted and wrapped, so node 2 at π/4 minus π/2 becomes 7π/4.
    const Case cases[] = {
        {1, 0, 2 * M_PI, ZGCursorKind::ResizeUpDown},
        {5, 0, M_PI, ZGCursorKind::ResizeUpDown},
        {2, 0, M_PI / 4, ZGCursorKind::ResizeTopLeftToBottomRight},
        {6, 0, 5 * M_PI / 4, ZGCursorKind::ResizeTopLeftToBottomRight},
        {3, 0, M_PI / 2, ZGCursorKind::ResizeLeftRight},
        {7, 0, 3 * M_PI / 2, ZGCursorKind::ResizeLeftRight},
        {4, 0, 3 * M_PI / 4, ZGCursorKind::ResizeTopRightToBottomLeft},
        {0, 0, 7 * M_PI / 4, ZGCursorKind::ResizeTopRightToBottomLeft},
        {5, M_PI / 2, M_PI / 2, ZGCursorKind::ResizeLeftRight},
        {2, M_PI / 2, 7 * M_PI / 4, ZGCursorKind::ResizeTopRightToBottomLeft},
        {8, 1.0, 2 * M_PI - 1.0, ZGCursorKind::ResizeTopRightToBottomLeft},
    };
    for (const Case &c : cases) {
        const double a = ZGTracker::angleOfNode(c.node, c.ownerAngle);
        EXPECT_NEAR(a, c.angle, 1e-12) << "node " << c.node;
        // Opposite nodes end up with the same double-headed resize cursor.
        EXPECT_EQ(ZGCursorKindForNodeAngle(a), c.cursor) << "node " << c.node;
    }
}

TEST(ZGTracker, CursorTableBoundaries)
{
    // The angles sit on odd multiples of π/8, where the ranges meet, to pin which side each edge
    // belongs to. Negative angles fall outside every range and get the arrow.
    constexpr double e = M_PI / 8;
    const struct {
        double a;
        ZGCursorKind cursor;
    } cases[] = {
        {0, ZGCursorKind::ResizeUpDown},
        {e, ZGCursorKind::ResizeTopLeftToBottomRight},
        {3 * e, ZGCursorKind::ResizeTopLeftToBottomRight},
        {5 * e, ZGCursorKind::Arrow},
        {7 * e, ZGCursorKind::Arrow},
        {9 * e, ZGCursorKind::ResizeTopLeftToBottomRight},
        {11 * e, ZGCursorKind::ResizeTopLeftToBottomRight},
        {13 * e, ZGCursorKind::Arrow},
        {14 * e, ZGCursorKind::ResizeTopRightToBottomLeft},
        {15 * e, ZGCursorKind::ResizeTopRightToBottomLeft},
        {15.5 * e, ZGCursorKind::ResizeUpDown},
        {-0.1, ZGCursorKind::Arrow},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZGCursorKindForNodeAngle(c.a), c.cursor) << c.a / e << " eighths of pi";
}

TEST(ZGTracker, CursorOverThePoint)
{
    ZGTracker tracker = trackerFor(QRectF(10, 20, 100, 50));
    // Outside the frame gives an arrow, inside gives an open hand, and the third argument, when
    // true, closes the hand. A resize cursor follows the node's angle after the owner's rotation,
    // so the top middle turns to left-right at π/2.
    EXPECT_EQ(tracker.cursorAtPoint(QPointF(500, 500), 0, false), ZGCursorKind::Arrow);
    EXPECT_EQ(tracker.cursorAtPoint(QPointF(40, 35), 0, false), ZGCursorKind::OpenHand);
    EXPECT_EQ(tracker.cursorAtPoint(QPointF(40, 35), 0, true), ZGCursorKind::ClosedHand);
    EXPECT_EQ(tracker.cursorAtPoint(QPointF(60, -4), 0, false), ZGCursorKind::Rotate);
    EXPECT_EQ(tracker.cursorAtPoint(QPointF(60, 20), 0, false), ZGCursorKind::ResizeUpDown);
    EXPECT_EQ(tracker.cursorAtPoint(QPointF(60, 20), M_PI / 2, false), ZGCursorKind::ResizeLeftRight);
    // The hidden inner node is no resize handle: the hand stays.
    EXPECT_EQ(tracker.cursorAtPoint(QPointF(85, 45), 0, false), ZGCursorKind::OpenHand);
}

TEST(ZGTracker, DrawsOutlineAndNodesButNotTheInnerNode)
{
    // With the frame at (20, 40, 100, 50), the bottom middle node sits at (70, 90) and the rotate
    // node at (70, 16), which is 24 above y 40. The stalk crosses (70, 28), and the inner node
    // would be at (95, 65).
    auto context = ZGBitmapContext::create(QSize(140, 110), ZGBitmapContext::Orientation::YDown);
    ASSERT_NE(context, nullptr);
    ZGTracker tracker = trackerFor(QRectF(20, 40, 100, 50));
    tracker.drawInContext(*context);
    const QImage &image = context->image();
    const QColor node = QColor::fromRgb(image.pixel(70, 90));
    EXPECT_NEAR(node.greenF(), 0.8, 0.05);
    EXPECT_NEAR(node.redF(), 0.3, 0.05);
    EXPECT_EQ(qAlpha(image.pixel(70, 16)), 255) << "rotate node";
    EXPECT_GT(qAlpha(image.pixel(70, 28)), 0) << "stalk";
    EXPECT_GT(qAlpha(image.pixel(40, 40)), 0) << "outline";
    EXPECT_EQ(qAlpha(image.pixel(95, 65)), 0) << "inner node is never drawn";
    EXPECT_EQ(qAlpha(image.pixel(50, 65)), 0) << "inside stays clear";

    tracker.setHasRotateNode(false);
    tracker.setHasMidNode(false);
    auto plain = ZGBitmapContext::create(QSize(140, 110), ZGBitmapContext::Orientation::YDown);
    tracker.drawInContext(*plain);
    EXPECT_EQ(qAlpha(plain->image().pixel(70, 16)), 0);
    EXPECT_EQ(qAlpha(plain->image().pixel(70, 28)), 0);
    EXPECT_EQ(qAlpha(plain->image().pixel(70, 93)), 0) << "no bottom-middle node";
    // The corner node at (20, 90) is still drawn in the node green when the middle and rotate
    // nodes are off.
    EXPECT_EQ(QColor::fromRgb(plain->image().pixel(20, 90)).green(), QColor::fromRgbF(0, 0.8f, 0).green());
}

} // namespace
