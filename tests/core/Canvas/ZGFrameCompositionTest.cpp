/*
 * Tests ZGPlacementRect and ZGComposeFrame, which place a picture into a target rectangle
 * according to a size mode and paint it with a fill colour and an optional effect. The painter's
 * surface height is passed in, so rectangles are given y-up. Each drawing test composes a 640 x
 * 480 red picture into a 500 x 500 transparent image and samples device pixels.
 */
#include "Canvas/ZGFrameComposition.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

struct PlacementCase
{
    const char *name;
    ZGSizeMode mode;
    QRectF expected;
};

class Placement : public testing::TestWithParam<PlacementCase>
{
};

QImage solid(int w, int h, QColor c)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(c);
    return image;
}

// Composes a 640 x 480 red picture onto a 500 x 500 transparent canvas.
QImage compose(ZGSizeMode mode, const QColor &fill, const ZGFrameFilter &filter = {})
{
    QImage canvas(500, 500, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    ZGComposeFrame(p, 500, QRectF(0, 0, 500, 500), solid(640, 480, Qt::red), mode, fill, filter);
    p.end();
    return canvas;
}

} // namespace

TEST_P(Placement, SnapsOutwardInTheYUpSpace)
{
    EXPECT_EQ(ZGPlacementRect(QSizeF(640, 480), QRectF(0, 0, 500, 500), GetParam().mode), GetParam().expected);
}

// Fit scales by 500/640, giving 375 rows and a 62.5 offset that is floored to 62. Fill scales by
// 500/480, giving a width of 666.7 widened to 667 and an offset of -83.3 floored to -84. An
// unknown mode keeps the picture's own size at the origin.
INSTANTIATE_TEST_SUITE_P(
    SizeModes, Placement,
    testing::Values(PlacementCase{"fit", ZGSizeModeFit, QRectF(0, 62, 500, 375)},
                    PlacementCase{"fill", ZGSizeModeFill, QRectF(-84, 0, 667, 500)},
                    PlacementCase{"stretch", ZGSizeModeStretch, QRectF(0, 0, 500, 500)},
                    PlacementCase{"unknown", ZGSizeMode(7), QRectF(0, 0, 640, 480)}),
    [](const testing::TestParamInfo<PlacementCase> &info) { return std::string(info.param.name); });

TEST(ZGFrameComposition, FitLeavesSixtyThreeFillRowsAboveAndSixtyTwoBelow)
{
    const QImage out = compose(ZGSizeModeFit, Qt::blue);
    // The picture spans y-up 62 to 437, which flips to device rows 63 to 437, leaving rows 0 to 62
    // and 438 to 499 blue.
    EXPECT_EQ(out.pixelColor(250, 62), QColor(Qt::blue));
    EXPECT_EQ(out.pixelColor(250, 63), QColor(Qt::red));
    EXPECT_EQ(out.pixelColor(250, 437), QColor(Qt::red));
    EXPECT_EQ(out.pixelColor(250, 438), QColor(Qt::blue));
}

TEST(ZGFrameComposition, OnlyFitPaintsTheFillColourAndTransparencyStays)
{
    // Fill covers everything; stretch too; an unknown mode leaves the rest transparent.
    EXPECT_EQ(compose(ZGSizeModeFill, Qt::blue).pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(compose(ZGSizeModeStretch, Qt::blue).pixelColor(499, 499), QColor(Qt::red));
    const QImage unknown = compose(ZGSizeMode(7), Qt::blue);
    // Device row 499 is the bottom of the y-up space, where the unscaled picture starts. Row 0
    // lies above the picture's 480 rows and stays clear.
    EXPECT_EQ(unknown.pixelColor(0, 499), QColor(Qt::red)); // lower-left corner
    EXPECT_EQ(unknown.pixelColor(0, 0).alpha(), 0);
    // A half-transparent fill colour stays half transparent.
    const QImage half = compose(ZGSizeModeFit, QColor(0, 0, 255, 128));
    // The tolerance of one allows for rounding through premultiplied storage.
    EXPECT_NEAR(half.pixelColor(250, 10).alpha(), 128, 1);
}

TEST(ZGFrameComposition, TheEffectTouchesOnlyThePicture)
{
    double seenScale = 0;
    const ZGFrameFilter toGreen = [&seenScale](const QImage &image, double scale) {
        seenScale = scale;
        return solid(image.width(), image.height(), Qt::green);
    };
    const QImage out = compose(ZGSizeModeFit, Qt::blue, toGreen);
    EXPECT_EQ(out.pixelColor(250, 250), QColor(Qt::green));
    EXPECT_EQ(out.pixelColor(250, 10), QColor(Qt::blue));
    // The effect receives the placement scale, which is 500 / 640 for fit.
    EXPECT_DOUBLE_EQ(seenScale, 500.0 / 640.0);
}

TEST(ZGFrameComposition, NothingIsDrawnForAMissingPictureOrAZeroCanvas)
{
    QImage canvas(10, 10, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    ZGComposeFrame(p, 10, QRectF(0, 0, 10, 10), QImage(), ZGSizeModeFit, Qt::blue, {});
    ZGComposeFrame(p, 10, QRectF(), solid(4, 4, Qt::red), ZGSizeModeFill, Qt::blue, {});
    p.end();
    EXPECT_EQ(canvas.pixelColor(5, 5).alpha(), 0);
}
