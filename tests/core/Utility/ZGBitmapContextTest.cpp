/*
 * Checks the bitmap drawing context and the drop-shadow helpers. Contexts must round sizes up and
 * refuse impossible ones, and are tested in y-up and y-down spaces for upright pictures, rotation
 * direction, global alpha, clipping, save and restore, snapshots, paths and shapes. Shadows are
 * expected to take their offset in the unflipped base space whatever the current transform. Pixels
 * are read back from image(), whose row 0 is the top of the stored image. The last test checks
 * painted bounds, blur extent and that blurring keeps total alpha.
 */
#include "Utility/ZGBitmapContext.h"
#include "Utility/ZGDropShadow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <numbers>

namespace {

using Orientation = ZGBitmapContext::Orientation;

int alphaAt(const ZGBitmapContext &context, int x, int y)
{
    return qAlpha(context.image().pixel(x, y));
}

QRgb colorAt(const ZGBitmapContext &context, int x, int y)
{
    return context.image().pixel(x, y);
}

std::unique_ptr<ZGBitmapContext> makeContext(Orientation orientation, int size = 60)
{
    auto context = ZGBitmapContext::create(QSize(size, size), orientation);
    // EXPECT rather than ASSERT, since ASSERT macros need a void function.
    EXPECT_NE(context, nullptr);
    return context;
}

// Top half red, bottom half blue.
QImage twoBandPicture()
{
    QImage picture(2, 2, QImage::Format_ARGB32);
    // qRgb sets alpha 255, so both bands are opaque.
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(255, 0, 0));
    picture.setPixel(0, 1, qRgb(0, 0, 255));
    picture.setPixel(1, 1, qRgb(0, 0, 255));
    return picture;
}

TEST(ZGBitmapContext, CreatesTransparentRgbaSurfaceRoundedUp)
{
    auto context = ZGCreateBitmapContext(10.2f, 3.7f);
    ASSERT_NE(context, nullptr);
    // 10.2 by 3.7 rounds up to 11 by 4; the default space is y-up, not flipped.
    EXPECT_EQ(context->size(), QSize(11, 4));
    EXPECT_EQ(context->image().format(), QImage::Format_RGBA8888_Premultiplied);
    EXPECT_FALSE(context->isFlipped());
    EXPECT_TRUE(context->painter().testRenderHint(QPainter::Antialiasing));
    EXPECT_TRUE(context->painter().testRenderHint(QPainter::SmoothPixmapTransform));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 11; ++x)
            EXPECT_EQ(colorAt(*context, x, y), 0u);
    // Releasing also accepts null.
    ZGReleaseBitmapContext(std::move(context));
    ZGReleaseBitmapContext(nullptr);
}

TEST(ZGBitmapContext, RefusesEmptyOrImpossibleSizes)
{
    EXPECT_EQ(ZGCreateBitmapContext(0, 10), nullptr);
    EXPECT_EQ(ZGCreateBitmapContext(10, -1), nullptr);
    EXPECT_EQ(ZGCreateBitmapContext(std::numeric_limits<float>::quiet_NaN(), 10), nullptr);
    // Only the two oversized requests run while stderr is captured, and the allocation message
    // must appear there.
    testing::internal::CaptureStderr();
    EXPECT_EQ(ZGCreateBitmapContext(1e6f, 1e6f), nullptr);
    EXPECT_EQ(ZGCreateBitmapContext(3e9f, 1), nullptr);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_THAT(errors, testing::HasSubstr("Memory not allocated!\n"));
}

TEST(ZGBitmapContext, OtherFormatAndFlippedSpace)
{
    auto context = ZGBitmapContext::create(QSize(20, 10), Orientation::YDown, QImage::Format_ARGB32_Premultiplied);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->image().format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_TRUE(context->isFlipped());
    context->setFillColor(Qt::red);
    context->fillRect(QRectF(0, 0, 5, 5));
    // A y-down fill at the origin covers the top: (1, 1) is red while (1, 8) stays clear.
    EXPECT_EQ(colorAt(*context, 1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(alphaAt(*context, 1, 8), 0);
}

TEST(ZGBitmapContext, YUpOriginIsLowerLeft)
{
    auto context = makeContext(Orientation::YUp);
    context->setFillColor(Qt::red);
    context->fillRect(QRectF(0, 0, 10, 10));
    // In y-up space the square lands in stored rows 50..59, so (2, 57) is red and (2, 2) is not.
    EXPECT_EQ(colorAt(*context, 2, 57), qRgb(255, 0, 0));
    EXPECT_EQ(alphaAt(*context, 2, 2), 0);
}

TEST(ZGBitmapContext, PicturesStayUprightInBothSpaces)
{
    for (const Orientation orientation : {Orientation::YUp, Orientation::YDown}) {
        auto context = makeContext(orientation, 20);
        // Without smoothing the stretched 2 by 2 picture keeps hard bands, so rows 2 and 17 read
        // pure red and pure blue.
        context->painter().setRenderHint(QPainter::SmoothPixmapTransform, false);
        context->drawImage(QRectF(0, 0, 20, 20), twoBandPicture());
        EXPECT_EQ(colorAt(*context, 10, 2), qRgb(255, 0, 0)) << int(orientation);
        EXPECT_EQ(colorAt(*context, 10, 17), qRgb(0, 0, 255)) << int(orientation);
    }
}

TEST(ZGBitmapContext, PictureFractionAndSourceRect)
{
    auto context = makeContext(Orientation::YDown, 20);
    // Only source row 1, the blue band, is drawn, at fraction 0.5, so alpha is about 128 and the
    // premultiplied blue equals it.
    context->drawImage(QRectF(0, 0, 20, 20), twoBandPicture(), 0.5, QRectF(0, 1, 2, 1));
    EXPECT_NEAR(alphaAt(*context, 10, 2), 128, 1);
    EXPECT_EQ(qBlue(context->image().pixel(10, 2)), qAlpha(context->image().pixel(10, 2)));
}

TEST(ZGBitmapContext, RotationTurnsFromPlusXTowardsPlusY)
{
    // A bar along +x, rotated a quarter turn, points along +y: up on screen in a
    // y-up space, down in a flipped one.
    const struct {
        Orientation orientation;
        QPoint filled;
        QPoint empty;
    } cases[] = {
        {Orientation::YUp, {20, 13}, {20, 27}},
        {Orientation::YDown, {20, 27}, {20, 13}},
    };
    for (const auto &c : cases) {
        auto context = makeContext(c.orientation, 40);
        context->translate(20, 20);
        context->rotate(std::numbers::pi / 2);
        context->setFillColor(Qt::red);
        context->fillRect(QRectF(0, -1, 10, 2));
        EXPECT_EQ(alphaAt(*context, c.filled.x(), c.filled.y()), 255) << int(c.orientation);
        EXPECT_EQ(alphaAt(*context, c.empty.x(), c.empty.y()), 0) << int(c.orientation);
        EXPECT_EQ(alphaAt(*context, 27, 20), 0) << int(c.orientation);
    }
}

TEST(ZGBitmapContext, ClearLeavesTransparentPixels)
{
    auto context = makeContext(Orientation::YUp);
    context->setFillColor(Qt::red);
    context->fillRect(QRectF(0, 0, 60, 60));
    // Alpha and a shadow set before clearing must not touch it: (20, 40) lies in the cleared
    // square, stored rows 30..49.
    context->setAlpha(0.5);
    context->setShadow(QPointF(3, -3), 2, Qt::black);
    context->clearRect(QRectF(10, 10, 20, 20));
    EXPECT_EQ(colorAt(*context, 20, 40), 0u);
    EXPECT_EQ(colorAt(*context, 5, 5), qRgb(255, 0, 0));
}

TEST(ZGBitmapContext, GlobalAlphaScalesDrawing)
{
    auto context = makeContext(Orientation::YUp);
    context->setAlpha(0.5);
    EXPECT_DOUBLE_EQ(context->alpha(), 0.5);
    context->setFillColor(Qt::red);
    context->fillRect(QRectF(0, 0, 10, 10));
    // Half alpha gives 128 give or take rounding; (5, 55) is inside the bottom-left square of y-up
    // space.
    EXPECT_NEAR(alphaAt(*context, 5, 55), 128, 1);
}

TEST(ZGBitmapContext, ClipLimitsDrawing)
{
    auto context = makeContext(Orientation::YDown);
    context->clipToRect(QRectF(0, 0, 30, 60));
    context->setFillColor(Qt::red);
    context->fillRect(QRectF(0, 0, 60, 60));
    EXPECT_EQ(alphaAt(*context, 10, 10), 255);
    EXPECT_EQ(alphaAt(*context, 40, 10), 0);
}

TEST(ZGBitmapContext, ShadowEndsOnZeroOffsetAndBlurOrInvisibleColour)
{
    auto context = makeContext(Orientation::YUp);
    // A shadow needs a non-zero offset or blur and a colour that is neither transparent nor
    // invalid; clearShadow also ends it.
    EXPECT_FALSE(context->hasShadow());
    context->setShadow(QPointF(5, -5), 0, Qt::black);
    EXPECT_TRUE(context->hasShadow());
    context->setShadow(QPointF(), 3, Qt::black);
    EXPECT_TRUE(context->hasShadow());
    context->setShadow(QPointF(), 0, Qt::black);
    EXPECT_FALSE(context->hasShadow());
    context->setShadow(QPointF(5, -5), 3, Qt::transparent);
    EXPECT_FALSE(context->hasShadow());
    context->setShadow(QPointF(5, -5), 3, QColor());
    EXPECT_FALSE(context->hasShadow());
    context->setShadow(QPointF(5, -5), 3, Qt::black);
    context->clearShadow();
    EXPECT_FALSE(context->hasShadow());
}

// A red square with a hard black shadow offset (5, -5) in the base space: on screen
// the shadow falls below and to the right in both orientations, whatever the transform.
TEST(ZGBitmapContext, ShadowOffsetIsInUnflippedBaseSpace)
{
    for (const Orientation orientation : {Orientation::YUp, Orientation::YDown}) {
        auto context = makeContext(orientation);
        context->setShadow(QPointF(5, -5), 0, Qt::black);
        // Mirror and scale the space: the shadow must not follow.
        context->translate(60, 0);
        context->scale(-2, 1);
        context->setFillColor(Qt::red);
        // Device pixels 20..29 across, rows 25..34 in either space.
        context->fillRect(QRectF(15, 25, 5, 10));
        const char *name = orientation == Orientation::YUp ? "y up" : "y down";
        EXPECT_EQ(colorAt(*context, 22, 27), qRgb(255, 0, 0)) << name;
        // The shadow covers columns 25..34 and rows 30..39, so (32, 37) and (27, 37) are black,
        // while (32, 27), right of the square but not below it, and (36, 41) past its corner stay
        // empty.
        EXPECT_EQ(colorAt(*context, 32, 37), qRgb(0, 0, 0)) << name;
        EXPECT_EQ(colorAt(*context, 27, 37), qRgb(0, 0, 0)) << name;
        EXPECT_EQ(alphaAt(*context, 17, 22), 0) << name;
        EXPECT_EQ(alphaAt(*context, 32, 27), 0) << name;
        EXPECT_EQ(alphaAt(*context, 36, 41), 0) << name;
    }
}

TEST(ZGBitmapContext, ContentOutsideTheSurfaceCastsItsShadowIn)
{
    auto context = makeContext(Orientation::YDown, 20);
    context->setShadow(QPointF(10, -10), 0, Qt::black);
    context->setFillColor(Qt::red);
    context->fillRect(QRectF(-8, -8, 6, 6));
    // The square at -8..-2 lies off the surface, yet its shadow covers 2..8, so (4, 4) is black
    // and (10, 10) stays clear.
    EXPECT_EQ(colorAt(*context, 4, 4), qRgb(0, 0, 0));
    EXPECT_EQ(alphaAt(*context, 10, 10), 0);
}

TEST(ZGBitmapContext, GlobalAlphaScalesShadowAndClipCutsIt)
{
    auto context = makeContext(Orientation::YDown);
    context->setAlpha(0.5);
    context->setShadow(QPointF(10, -10), 0, Qt::black);
    context->clipToRect(QRectF(0, 0, 60, 35));
    context->setFillColor(Qt::red);
    context->fillRect(QRectF(10, 10, 10, 10));
    // Half alpha applies to both the shadow at (25, 25) and the square at (12, 12).
    EXPECT_NEAR(alphaAt(*context, 25, 25), 128, 1);
    EXPECT_NEAR(alphaAt(*context, 12, 12), 128, 1);
    context->fillRect(QRectF(10, 30, 10, 10));
    // The second square's shadow would fall on rows 40..49 but the clip ends at row 35.
    EXPECT_EQ(alphaAt(*context, 25, 45), 0);
}

TEST(ZGBitmapContext, BlurredShadowIsSoft)
{
    auto context = makeContext(Orientation::YDown);
    context->setShadow(QPointF(0, -20), 6, Qt::black);
    context->setFillColor(Qt::red);
    context->fillRect(QRectF(20, 10, 20, 20));
    // Shadow square spans rows 30..49; its middle is dark, its edges half, beyond fades.
    EXPECT_GT(alphaAt(*context, 30, 40), 240);
    // Blur 6 brings the shadow's edge at column 20 to about half alpha; column 15 keeps a trace
    // and 13 almost none.
    EXPECT_NEAR(alphaAt(*context, 20, 40), 128, 20);
    EXPECT_LT(alphaAt(*context, 13, 40), 10);
    EXPECT_GT(alphaAt(*context, 15, 40), 5);
}

TEST(ZGBitmapContext, SaveRestoreKeepsShadowAlphaTransformAndClip)
{
    auto context = makeContext(Orientation::YDown);
    context->setFillColor(Qt::red);
    context->save();
    context->setShadow(QPointF(5, -5), 0, Qt::black);
    context->setAlpha(0.5);
    context->translate(30, 0);
    context->clipToRect(QRectF(0, 0, 5, 5));
    context->setFillColor(Qt::blue);
    context->restore();
    // restore brings back no shadow, alpha 1, the identity transform, no clip and the red fill.
    EXPECT_FALSE(context->hasShadow());
    EXPECT_DOUBLE_EQ(context->alpha(), 1.0);
    EXPECT_TRUE(context->transform().isIdentity());
    context->fillRect(QRectF(10, 10, 10, 10));
    EXPECT_EQ(colorAt(*context, 15, 15), qRgb(255, 0, 0));
    EXPECT_EQ(alphaAt(*context, 27, 27), 0);
    context->restore(); // unbalanced: ignored
    EXPECT_EQ(colorAt(*context, 15, 15), qRgb(255, 0, 0));
}

TEST(ZGBitmapContext, SnapshotIsACopy)
{
    auto context = makeContext(Orientation::YUp);
    // Taken before the fill, it must stay transparent.
    const QImage before = context->snapshot();
    context->setFillColor(Qt::red);
    context->fillRect(QRectF(0, 0, 60, 60));
    EXPECT_EQ(qAlpha(before.pixel(5, 5)), 0);
    EXPECT_EQ(qAlpha(context->snapshot().pixel(5, 5)), 255);
}

TEST(ZGBitmapContext, LinesRectsAndEllipses)
{
    auto context = makeContext(Orientation::YDown);
    context->setStrokeColor(Qt::white);
    context->setLineWidth(2);
    context->moveTo(QPointF(0, 5));
    context->addLineTo(QPointF(60, 5));
    context->strokePath();
    EXPECT_EQ(alphaAt(*context, 30, 5), 255);
    // The path was used up.
    context->setStrokeColor(Qt::red);
    // Stroking again in red leaves the line white, since the second call has no path.
    context->strokePath();
    EXPECT_EQ(colorAt(*context, 30, 5), qRgb(255, 255, 255));

    context->strokeRect(QRectF(10, 10, 20, 20));
    // A 2-wide stroke on the border covers x 10 but not the interior at (20, 20).
    EXPECT_EQ(alphaAt(*context, 10, 20), 255);
    EXPECT_EQ(alphaAt(*context, 20, 20), 0);

    context->setFillColor(Qt::green);
    // frameRect draws a one-pixel border in the fill colour: column 40 is green, column 41 inside
    // is clear.
    context->frameRect(QRectF(40, 10, 10, 10));
    EXPECT_EQ(colorAt(*context, 40, 15), qRgb(0, 255, 0));
    EXPECT_EQ(alphaAt(*context, 41, 15), 0);

    context->fillEllipse(QRectF(10, 40, 10, 10));
    EXPECT_EQ(colorAt(*context, 15, 45), qRgb(0, 255, 0));
    EXPECT_EQ(alphaAt(*context, 10, 40), 0);
    context->strokeEllipse(QRectF(40, 40, 10, 10));
    // A stroked ellipse leaves its centre empty and covers its top point (45, 40).
    EXPECT_EQ(alphaAt(*context, 45, 45), 0);
    EXPECT_GT(alphaAt(*context, 45, 40), 100);
}

TEST(ZGBitmapContext, GenericDrawingCastsShadow)
{
    auto context = makeContext(Orientation::YDown);
    context->setShadow(QPointF(10, -10), 0, QColor(0, 0, 255));
    context->translate(10, 10);
    // A painter callback gets the shadow as well: red at 10..19 after the translate, blue shadow
    // at 20..29.
    context->drawWithShadow([](QPainter &p) { p.fillRect(QRectF(0, 0, 10, 10), Qt::red); });
    EXPECT_EQ(colorAt(*context, 15, 15), qRgb(255, 0, 0));
    EXPECT_EQ(colorAt(*context, 27, 27), qRgb(0, 0, 255));
}

TEST(ZGDropShadow, BlurKeepsTheShadowsWeight)
{
    QImage content(30, 30, QImage::Format_ARGB32_Premultiplied);
    content.fill(Qt::transparent);
    QPainter(&content).fillRect(QRect(10, 10, 10, 10), Qt::white);
    const QRect painted = ZGPaintedBounds(content);
    EXPECT_EQ(painted, QRect(10, 10, 10, 10));
    const int extent = ZGShadowBlurExtent(4);
    EXPECT_EQ(extent, 4); // three boxes of radius 1 or 2 for a deviation of 2
    const QImage shadow = ZGMakeShadowImage(content, painted, 4, QColor(0, 0, 0, 128));
    // The shadow image is the painted bounds grown by the extent on each side: 10 + 2 * 4 = 18
    // square.
    ASSERT_EQ(shadow.size(), QSize(10 + 2 * extent, 10 + 2 * extent));
    double weight = 0;
    for (int y = 0; y < shadow.height(); ++y)
        for (int x = 0; x < shadow.width(); ++x)
            weight += qAlpha(shadow.pixel(x, y));
    // Total alpha stays within 3% of 100 pixels times 128, so blurring spreads the weight without
    // gaining or losing it.
    EXPECT_NEAR(weight, 100 * 128, 100 * 128 * 0.03);
    EXPECT_EQ(qAlpha(shadow.pixel(0, 0)), 0);
    // The centre is 5 pixels from the square's edges, beyond the reach of 4, so it keeps the full
    // 128.
    EXPECT_EQ(qAlpha(shadow.pixel(extent + 5, extent + 5)), 128);
    EXPECT_EQ(ZGShadowBlurExtent(0), 0);
    content.fill(Qt::transparent);
    // A fully transparent image has empty painted bounds.
    EXPECT_TRUE(ZGPaintedBounds(content).isEmpty());
}

} // namespace
