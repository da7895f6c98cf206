/*
 * Tests the geometry helpers ZGZoomRect, ZGAspectFillRect, ZGInsetRect and ZGAngleOfPoint with
 * exact expected values. Many expectations are float-rounded numbers, because the helpers compute
 * their ratios in single precision. Exact EXPECT_EQ, or EXPECT_DOUBLE_EQ for angles, therefore
 * checks that this rounding is kept. The zoom cases run as a parameterised suite named after each
 * case, and the other helpers use inline tables.
 */
#include "Utility/ZGQuartzUtility.h"

#include <gtest/gtest.h>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

struct ZoomCase {
    const char *name;
    QRectF source;
    QRectF target;
    QRectF expected;
    // Besides -1, each scale is the factor applied to the source.
    double scale; // -1: the scale must stay unwritten
};

class ZGZoomRectTest : public testing::TestWithParam<ZoomCase> {};

TEST_P(ZGZoomRectTest, FitsCentredWithSinglePrecisionRatio)
{
    const ZoomCase &c = GetParam();
    // Starting at -1 shows whether the call wrote the scale; the degenerate cases expect it
    // untouched and an empty rectangle.
    double scale = -1;
    const QRectF r = ZGZoomRect(c.source, c.target, &scale);
    // Sides are compared one by one because QRectF's operator== compares fuzzily and would hide
    // float rounding.
    EXPECT_EQ(r.x(), c.expected.x());
    EXPECT_EQ(r.y(), c.expected.y());
    EXPECT_EQ(r.width(), c.expected.width());
    EXPECT_EQ(r.height(), c.expected.height());
    EXPECT_EQ(scale, c.scale);
}

// The smaller of the two side ratios wins and the result is centred. Example: 400 x 300 into 200 x
// 200 gives ratios 0.5 and 0.667, so 200 x 150 at y = (200 - 150) / 2 = 25. With equal ratios (4 x
// 2 into 8 x 4) the height branch is taken. Zero, negative or too-small sides give no result.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZGZoomRectTest,
    testing::Values(
        ZoomCase{"WiderSourceWidthBinds", {0, 0, 400, 300}, {0, 0, 200, 200}, {0, 25, 200, 150}, 0.5},
        ZoomCase{"TallerSourceHeightBinds", {0, 0, 300, 400}, {0, 0, 200, 200}, {25, 0, 150, 200}, 0.5},
        ZoomCase{"EnlargesIntoOffsetTarget", {0, 0, 200, 200}, {10, 20, 400, 300}, {60, 20, 300, 300}, 1.5},
        ZoomCase{"EqualRatiosTakeHeightBranch", {0, 0, 4, 2}, {5, 5, 8, 4}, {5, 5, 8, 4}, 2.0},
        // The all-double width would be 285.714285714...
        ZoomCase{"RatioRoundedToFloat", {0, 0, 1000, 700}, {0, 0, 333, 200},
                 {23.642852783203125, 0, 285.71429443359375, 200}, 0.2857142984867096},
        ZoomCase{"HeightFromFloatDivision", {0, 0, 1000, 300}, {0, 0, 333, 200},
                 {0, 50.04999923706055, 333, 99.9000015258789}, 0.3330000042915344},
        ZoomCase{"ZeroSourceWidth", {0, 0, 0, 300}, {0, 0, 200, 200}, {}, -1},
        ZoomCase{"NegativeTargetHeight", {0, 0, 400, 300}, {0, 0, 200, -1}, {}, -1},
        ZoomCase{"SideTooSmallForFloat", {0, 0, 1e-50, 300}, {0, 0, 200, 200}, {}, -1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ZGZoomRect, ScaleIsOptional)
{
    // The scale pointer may be left out.
    EXPECT_EQ(ZGZoomRect(QRectF(0, 0, 400, 300), QRectF(0, 0, 200, 200)), QRectF(0, 25, 200, 150));
}

TEST(ZGAspectFillRect, CoversTargetWithSinglePrecisionRatio)
{
    // Filling takes the larger ratio, 200/300, so the height fills and the width overhangs both
    // sides. The float ratio makes the width 266.66667461395264 rather than 800/3.
    const QRectF r = ZGAspectFillRect(QRectF(0, 0, 400, 300), QRectF(0, 0, 200, 200));
    EXPECT_EQ(r.x(), -33.33333730697632);
    EXPECT_EQ(r.y(), 0);
    EXPECT_EQ(r.width(), 266.66667461395264);
    EXPECT_EQ(r.height(), 200);
    // Proves the width comes from the float ratio, not the double one.
    EXPECT_NE(r.width(), 200.0 * 4 / 3);
}

TEST(ZGAspectFillRect, WiderTargetOverhangsVertically)
{
    // The source ratio 300/400 = 0.75 is taken as a float. The width fills 200, and the height 200
    // / 0.75 overhangs, centred on the target's middle.
    const QRectF r = ZGAspectFillRect(QRectF(0, 0, 300, 400), QRectF(10, 20, 200, 100));
    EXPECT_EQ(r.x(), 10);
    EXPECT_EQ(r.width(), 200);
    EXPECT_EQ(r.height(), 200 / double(float(0.75)));
    EXPECT_EQ(r.y(), 20 + (100 - r.height()) * 0.5);
}

TEST(ZGAspectFillRect, DegenerateSizesGiveZeroRect)
{
    // An empty source or target, or a zero height or width on either side, gives the zero
    // rectangle.
    EXPECT_EQ(ZGAspectFillRect(QRectF(), QRectF(0, 0, 200, 200)), QRectF());
    EXPECT_EQ(ZGAspectFillRect(QRectF(0, 0, 400, 300), QRectF()), QRectF());
    // Not the zero rectangle, but a zero height would make the ratio infinite.
    EXPECT_EQ(ZGAspectFillRect(QRectF(5, 5, 400, 0), QRectF(0, 0, 200, 200)), QRectF());
    EXPECT_EQ(ZGAspectFillRect(QRectF(0, 0, 400, 300), QRectF(0, 0, 0, 200)), QRectF());
}

// dx and dy are total amounts, split half per side in float. If the new width or height would be
// zero or less, the whole rectangle comes back unchanged, and a negative amount grows it.
TEST(ZGInsetRect, ShrinksOrKeepsRect)
{
    const struct {
        QRectF rect;
        float dx, dy;
        QRectF expected;
    } cases[] = {
        {{0, 0, 100, 100}, 32, 32, {16, 16, 68, 68}},
        {{0, 0, 20, 100}, 32, 32, {0, 0, 20, 100}},   // width would go negative
        {{0, 0, 32, 100}, 32, 32, {0, 0, 32, 100}},   // width would be exactly 0
        {{0, 0, 100, 20}, 0, 32, {0, 0, 100, 20}},
        {{5, 5, 100, 100}, -10, 0, {0, 5, 110, 100}}, // a negative amount grows it
        {{0, 0, 10, 10}, 0.1f, 0, {double(0.05f), 0, 10 - double(2.0f * (0.1f * 0.5f)), 10}},
    };
    for (const auto &c : cases) {
        const QRectF r = ZGInsetRect(c.rect, c.dx, c.dy);
        EXPECT_EQ(r.x(), c.expected.x()) << c.dx;
        EXPECT_EQ(r.y(), c.expected.y()) << c.dy;
        EXPECT_EQ(r.width(), c.expected.width()) << c.dx;
        EXPECT_EQ(r.height(), c.expected.height()) << c.dy;
    }
}

// Angles run clockwise from +y: up is 0, +x is pi/2, down is pi, -x is 3pi/2, and a point on the
// centre reads as 3pi/2. With a tolerance, a result that close to a quarter turn snaps to it, and
// a near full turn snaps to 0. A tolerance of 0.1 leaves atan(3/4) unsnapped.
TEST(ZGAngleOfPoint, MeasuresFromPlusYTowardsPlusX)
{
    // Quarter turns are built from float pi to match the helper's precision.
    const double halfPi = double(float(kPi) / 2.0f);
    const double threeHalvesPi = double(float(kPi) * 3.0f / 2.0f);
    const struct {
        const char *name;
        QPointF point;
        QPointF centre;
        double tolerance;
        double expected;
    } cases[] = {
        {"straight up", {10, 10}, {10, 0}, 0, 0},
        {"plus x", {20, 0}, {10, 0}, 0, halfPi},
        {"on the centre", {10, 0}, {10, 0}, 0, threeHalvesPi},
        {"minus x", {0, 0}, {10, 0}, 0, threeHalvesPi},
        {"straight down", {0, -5}, {0, 0}, 0, double(float(0.0f + float(kPi)))},
        {"lower right", {3, -4}, {0, 0}, 0, 2.498091697692871},
        {"lower left", {-3, -4}, {0, 0}, 0, 3.7850937843322754},
        {"upper left", {-3, 4}, {0, 0}, 0, 5.639684200286865},
        {"upper right", {3, 4}, {0, 0}, 0, double(std::atan(3.0f / 4.0f))},
        {"snaps to quarter", {1, -1000}, {0, 0}, 0.01, double(float(kPi))},
        {"snaps near full turn to 0", {-1, 1000}, {0, 0}, 0.01, 0},
        {"snaps to plus x", {1000, 1}, {0, 0}, 0.01, halfPi},
        {"tolerance too small", {3, 4}, {0, 0}, 0.1, double(std::atan(3.0f / 4.0f))},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(ZGAngleOfPoint(c.point, c.centre, c.tolerance), c.expected) << c.name;
}

} // namespace
