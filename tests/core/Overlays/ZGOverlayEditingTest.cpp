/*
 * Checks the editing helpers used when an overlay is dragged: resizing a picture frame while
 * keeping its aspect ratio, resizing a text frame one side at a time, keeping the fixed corner of
 * a turned frame in place on screen, and snapping rotation to quarter turns. The resize tests are
 * parameterised over ResizeCase rows, each giving a frame, a node, the pointer movement and the
 * expected frame; PrintTo and the name lambda report failing rows by name. The rows number nodes
 * from 0 at bottom-left through bottom, bottom-right, right, top-right, top and top-left to left
 * at 7; node 8 is the rotate node.
 */
#include "Overlays/ZGOverlayEditing.h"
#include "Overlays/ZGOverlayGeometry.h"

#include <QtMath>
#include <gtest/gtest.h>

namespace {

struct ResizeCase {
    const char *name;
    QRectF frame;
    int node;
    double dx, dy;
    QRectF expected;
};

void PrintTo(const ResizeCase &c, std::ostream *os)
{
    *os << c.name;
}

class ImageResize : public testing::TestWithParam<ResizeCase> {};

TEST_P(ImageResize, FollowsTheAspectRatio)
{
    const ResizeCase &c = GetParam();
    // The aspect ratio passed is the frame's own, so kWide resizes at 2:1.
    EXPECT_EQ(ZGResizeImageFrame(c.frame, c.node, c.dx, c.dy, c.frame.width() / c.frame.height()), c.expected);
}

// y grows downward here, so the frame's bottom edge is at y 150 and its top at y 50.
const QRectF kWide(50, 50, 200, 100);

// Width leads when it moves more: in BottomRightWidthLeads, 40 across outweighs 10 down (20 in
// width terms), so the width grows to 240 and the height follows at 120. Where the two movements
// disagree in direction, as in both MixedGrows rows and BottomLeftInwardsMadeToGrow, the rows
// expect growth by the larger one. Results under 10 pixels leave the frame as it was.
INSTANTIATE_TEST_SUITE_P(
    Nodes, ImageResize,
    testing::Values(
        ResizeCase{"BottomRightMixedGrows", kWide, 2, 10, -30, QRectF(50, 50, 260, 130)},
        ResizeCase{"BottomLeftInwardsMadeToGrow", kWide, 0, 5, 5, QRectF(40, 50, 210, 105)},
        ResizeCase{"BottomRightWidthLeads", kWide, 2, 40, 10, QRectF(50, 50, 240, 120)},
        ResizeCase{"BottomRightShrinks", kWide, 2, -20, -4, QRectF(50, 50, 180, 90)},
        ResizeCase{"TopRightGrowsUpwards", kWide, 4, 20, -4, QRectF(50, 40, 220, 110)},
        ResizeCase{"TopLeftGrowsUpLeft", kWide, 6, -20, 0, QRectF(30, 40, 220, 110)},
        ResizeCase{"TopLeftMixedGrows", kWide, 6, 20, -4, QRectF(30, 40, 220, 110)},
        ResizeCase{"BottomEdgeFollowsWidth", kWide, 1, 99, 10, QRectF(50, 50, 220, 110)},
        ResizeCase{"RightEdgeFollowsHeight", kWide, 3, 20, 99, QRectF(50, 50, 220, 110)},
        ResizeCase{"TopEdgeKeepsBottom", kWide, 5, 99, 10, QRectF(50, 60, 180, 90)},
        ResizeCase{"LeftEdgeKeepsBottomRight", kWide, 7, 20, 99, QRectF(70, 60, 180, 90)},
        ResizeCase{"NoMovement", kWide, 2, 0, 0, kWide},
        ResizeCase{"RotateNodeDoesNotResize", kWide, 8, 10, 10, kWide},
        ResizeCase{"BelowTenPixelsUnchanged", QRectF(5, 5, 12, 12), 2, -3, -3, QRectF(5, 5, 12, 12)},
        ResizeCase{"TenPixelsAllowed", QRectF(5, 5, 12, 12), 2, -2, -2, QRectF(5, 5, 10, 10)},
        ResizeCase{"EdgeBelowTenUnchanged", QRectF(5, 5, 40, 12), 5, 0, 3, QRectF(5, 5, 40, 12)}),
    [](const testing::TestParamInfo<ResizeCase> &info) { return std::string(info.param.name); });

class TextResize : public testing::TestWithParam<ResizeCase> {};

TEST_P(TextResize, EachSideOnItsOwn)
{
    const ResizeCase &c = GetParam();
    EXPECT_EQ(ZGResizeTextFrame(c.frame, c.node, c.dx, c.dy), c.expected);
}

const QRectF kText(10, 20, 100, 40);
const QRectF kSmall(0, 0, 12, 12);

// Each side moves on its own with no aspect ratio. Below 10 pixels is allowed, but sizes stop at 4
// and the opposite edges stay put: in FourPixelFloorKeepsRightEdge the 12x12 frame, dragged 30
// inward at the top-left, ends at (8, 8, 4, 4).
INSTANTIATE_TEST_SUITE_P(
    Nodes, TextResize,
    testing::Values(
        ResizeCase{"BottomLeft", kText, 0, 10, 5, QRectF(20, 20, 90, 45)},
        ResizeCase{"BottomMiddleKeepsWidth", kText, 1, 30, 5, QRectF(10, 20, 100, 45)},
        ResizeCase{"BottomRight", kText, 2, 10, -5, QRectF(10, 20, 110, 35)},
        ResizeCase{"RightMiddleKeepsHeight", kText, 3, 10, 30, QRectF(10, 20, 110, 40)},
        ResizeCase{"TopRight", kText, 4, 10, 5, QRectF(10, 25, 110, 35)},
        ResizeCase{"TopMiddle", kText, 5, 10, -5, QRectF(10, 15, 100, 45)},
        ResizeCase{"TopLeft", kText, 6, -10, 5, QRectF(0, 25, 110, 35)},
        ResizeCase{"LeftMiddle", kText, 7, 10, 30, QRectF(20, 20, 90, 40)},
        ResizeCase{"ShrinksBelowTen", kSmall, 2, -3, -3, QRectF(0, 0, 9, 9)},
        ResizeCase{"FourPixelFloorKeepsRightEdge", kSmall, 6, 30, 30, QRectF(8, 8, 4, 4)},
        ResizeCase{"ClampedSidesSeparately", kSmall, 2, -30, 5, QRectF(0, 0, 4, 17)},
        ResizeCase{"NoMovement", kText, 2, 0, 0, kText}),
    [](const testing::TestParamInfo<ResizeCase> &info) { return std::string(info.param.name); });

TEST(ZGOverlayEditing, ResizeKeepsTheFixedCornerOfATurnedOverlayOnScreen)
{
    const QRectF old(100.3, 50.7, 120, 80);
    // ZGConvertPoint undoes a rotation, so passing -angle applies it instead, giving where the
    // corner appears on screen.
    const auto onScreen = [](const QRectF &frame, ZGFixedCorner corner, double angle) {
        return ZGConvertPoint(ZGCornerOfRect(frame, corner), frame.center(), -angle);
    };
    for (const double angle : {0.0, 0.5, M_PI / 2, 4.0}) {
        for (int node = 0; node < 8; ++node) {
            const QRectF resized = ZGResizeTextFrame(old, node, 17, 9);
            const ZGFixedCorner corner = ZGFixedCornerOfNode(node);
            // ZGKeptCornerCentre supplies the centre handed to ZGRotateCenterFrame, so that the
            // resized frame's fixed corner appears where the old one did.
            const QRectF moved = ZGRotateCenterFrame(resized, angle, ZGKeptCornerCentre(old, resized, corner));
            const QPointF before = onScreen(old, corner, angle);
            const QPointF after = onScreen(moved, corner, angle);
            EXPECT_NEAR(after.x(), before.x(), 1e-3) << "node " << node << " angle " << angle;
            EXPECT_NEAR(after.y(), before.y(), 1e-3) << "node " << node << " angle " << angle;
        }
    }
    // The corner's offset from the old centre is taken in single precision.
    const QRectF odd(10.1, 20.2, 30.3, 40.4);
    const QPointF kept = ZGKeptCornerCentre(odd, odd, ZGFixedCorner::TopLeft);
    // With an unchanged frame the kept centre is the old centre again, up to the float rounding of
    // the corner's offset.
    EXPECT_EQ(kept, QPointF(10.1 - double(float(10.1 - odd.center().x())),
                            20.2 - double(float(20.2 - odd.center().y()))));
}

TEST(ZGOverlayEditing, RotationSnapsToQuarterTurns)
{
    struct Case {
        const char *name;
        double angle, turn;
        double expected;
        bool snapped;
    };
    const double q = M_PI / 2;
    // The new angle is angle plus turn, wrapped into 0 to 2π, and it snaps to a quarter turn lying
    // strictly within 0.2 radians. A full turn snaps to 0, so 6.2 + 0.2 = 6.4 wraps to about 0.117
    // and snaps to 0. In WrapsBelowZero, 0.1 - 0.5 = -0.4 wraps to about 5.88, which is 0.4 from
    // 2π and stays free.
    const Case cases[] = {
        {"IntoQuarter", 0, 1.45, q, true},
        {"HeldAtQuarter", q, 0.15, q, true},
        {"LeavesQuarterPastTheBand", q, 0.25, q + 0.25, false},
        {"ExactlyTheBandIsFree", 0, 0.2, 0.2, false},
        {"JustInsideZero", 0, 0.1999, 0, true},
        {"NearHalf", 3.0, 0, M_PI, true},
        {"NearThreeQuarters", 4.6, 0, 3 * q, true},
        {"NearFullTurnBecomesZero", 6.2, 0, 0, true},
        {"WrapsPastFullTurn", 6.2, 0.2, 0, true},
        {"WrapsBelowZero", 0.1, -0.5, 0.1 - 0.5 + 2 * M_PI, false},
        {"FreeAngle", 1.0, 0.1, 1.1, false},
    };
    for (const Case &c : cases) {
        // The pointer turns from a0 = turn to a1 = 0.
        const ZGRotationStep step = ZGRotateStep(c.angle, c.turn, 0);
        EXPECT_NEAR(step.angle, c.expected, 1e-12) << c.name;
        EXPECT_EQ(step.snapped, c.snapped) << c.name;
    }
}

} // namespace
