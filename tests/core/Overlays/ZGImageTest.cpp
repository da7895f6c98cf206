/*
 * Unit tests for the picture overlay. They cover placing a new picture on a canvas, unreadable
 * files, how opacity, shadow and the selection tracker show in drawn pixels, extreme or non-finite
 * settings, and the per-frame overlay pass. The fixture owns a temporary directory, and solid
 * writes single-colour pictures into it through ZGWriteSolidImage. Each test builds ZGImage
 * objects from those paths, draws them into fresh top-down contexts from layer, and reads pixels
 * back from context->image(). isBlank counts a picture as blank when every pixel has zero alpha.
 */
#include "Overlays/ZGImage.h"
#include "Overlays/ZGOverlayRendering.h"
#include "Utility/ZGBitmapContext.h"
#include "ZGTestFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtMath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using Orientation = ZGBitmapContext::Orientation;

class ZGImageTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString solid(const QString &name, QSize size, const QColor &colour)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(ZGWriteSolidImage(path, size, colour));
        return path;
    }

    QTemporaryDir dir;
};

bool isBlank(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

std::unique_ptr<ZGBitmapContext> layer(QSize size)
{
    auto context = ZGBitmapContext::create(size, Orientation::YDown);
    // EXPECT_NE is used because gtest's ASSERT macros can only appear in functions returning void.
    EXPECT_NE(context, nullptr);
    return context;
}

TEST_F(ZGImageTest, PlacesNewPicturesOnTheCanvas)
{
    // A picture is shrunk to fit half the canvas each way (200 by 150 here), keeping its aspect
    // ratio, and then centred; so 1000x500 becomes 200x100 at (100, 100).
    ZGImage wide(solid("wide.png", QSize(1000, 500), Qt::red));
    EXPECT_DOUBLE_EQ(wide.aspectRatio(), 2.0);
    EXPECT_TRUE(wide.placeOnCanvas(QSizeF(400, 300)));
    EXPECT_EQ(wide.frame(), QRectF(100, 100, 200, 100));

    // A 100x100 picture already fits and keeps its size, centred at ((400 - 100) / 2, (300 - 100)
    // / 2) = (150, 100).
    ZGImage small(solid("small.png", QSize(100, 100), Qt::red));
    small.placeOnCanvas(QSizeF(400, 300));
    EXPECT_EQ(small.frame(), QRectF(150, 100, 100, 100));
}

TEST_F(ZGImageTest, UnreadablePictureKeepsAZeroFrameAndDrawsNothing)
{
    // Two kinds of failure are covered: a file holding bytes that are not a picture, and a path
    // with no file.
    const QString broken = dir.filePath("broken.png");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    for (const QString &path : {broken, dir.filePath("missing.png")}) {
        ZGImage overlay(path);
        // An unreadable picture reports aspect ratio 1, placement returns false, and the frame
        // stays empty.
        EXPECT_DOUBLE_EQ(overlay.aspectRatio(), 1.0);
        EXPECT_FALSE(overlay.placeOnCanvas(QSizeF(400, 300)));
        EXPECT_EQ(overlay.frame(), QRectF());
        // Even with a frame and a shadow set, neither the full-size nor the half-scale draw may
        // touch any pixel.
        overlay.setFrame(QRectF(10, 10, 50, 50));
        overlay.setShadowEnabled(true);
        auto context = layer(QSize(80, 80));
        overlay.drawInContext(*context);
        overlay.drawInContext(*context, QSizeF(0.5, 0.5));
        EXPECT_TRUE(isBlank(context->image()));
    }
}

TEST_F(ZGImageTest, OpacityActsTwice)
{
    ZGImage overlay(solid("red.png", QSize(20, 20), Qt::red));
    overlay.setFrame(QRectF(10, 10, 40, 40));
    // Centre alpha is expected near opacity squared times 255: 0.5 gives 0.25 x 255 = 63.75, about
    // 64, hence the test's name.
    for (const auto &[opacity, alpha] : {std::pair{1.0, 255}, {0.5, 64}, {0.0, 0}}) {
        overlay.setOpacity(opacity);
        auto context = layer(QSize(60, 60));
        overlay.drawInContext(*context);
        EXPECT_NEAR(qAlpha(context->image().pixel(30, 30)), alpha, 2) << opacity;
    }
}

TEST_F(ZGImageTest, ShadowDistanceIsAPercentageOfTheShorterSide)
{
    ZGImage overlay(solid("black.png", QSize(20, 10), Qt::black));
    // The 20x10 source is stretched to 200x100, whose shorter side of 100 is the reference, so the
    // default offset of 10 means 10 pixels.
    overlay.setFrame(QRectF(20, 20, 200, 100));
    overlay.setShadowEnabled(true);
    overlay.shadow()->setColor(Qt::blue);
    // Blur 0 keeps the shadow's edges sharp, so single pixels can be checked.
    overlay.shadow()->setBlur(0);
    auto context = layer(QSize(300, 200));
    overlay.drawInContext(*context);
    const QImage &image = context->image();
    // About (7.07, -7.07) upward in the base space: 7 pixels right and down on screen.
    EXPECT_EQ(image.pixel(223, 123), qRgba(0, 0, 255, 255));
    EXPECT_EQ(image.pixel(216, 126), qRgba(0, 0, 255, 255));
    // x 229 is past the shadow's right edge near 227, so nothing is drawn there.
    EXPECT_EQ(qAlpha(image.pixel(229, 123)), 0);
    EXPECT_EQ(qAlpha(image.pixel(15, 15)), 0);
    // Inside the frame the black picture is drawn over its own shadow.
    EXPECT_EQ(image.pixel(100, 60), qRgba(0, 0, 0, 255));
}

TEST_F(ZGImageTest, TrackerDrawsOnlyWhenSelectedAndTurnsWithTheOverlay)
{
    ZGImage overlay(solid("red.png", QSize(20, 20), Qt::red));
    overlay.setFrame(QRectF(100, 100, 200, 120));
    overlay.setAngle(M_PI / 2);
    // At scale 0.5 the tracker sits on (50, 50, 100, 60), whose centre is (100, 80).
    overlay.updatePreviewFrameWithScale(QSizeF(0.5, 0.5));
    auto context = layer(QSize(200, 160));
    overlay.drawTrackerInContext(*context);
    // While unselected, the tracker draws nothing.
    EXPECT_TRUE(isBlank(context->image()));

    overlay.setSelected(true);
    overlay.drawTrackerInContext(*context);
    // The rotate node, 54 points above the centre (100, 80), turned a quarter
    // clockwise lies 54 points to its right; the top-left corner (50, 50) moves to
    // (130, 30).
    EXPECT_EQ(qAlpha(context->image().pixel(154, 80)), 255);
    EXPECT_EQ(qAlpha(context->image().pixel(50, 50)), 0);
    EXPECT_EQ(qAlpha(context->image().pixel(130, 30)), 255) << "top-left node";
}

TEST_F(ZGImageTest, AbsurdValuesNeverBreakDrawing)
{
    const QString path = solid("red.png", QSize(20, 20), Qt::red);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each case pairs one extreme value with otherwise ordinary settings. The loop asserts
    // nothing; it only requires every drawing call and convertPoint to return.
    const struct {
        const char *name;
        QRectF frame;
        double angle, opacity;
        float blur, offset;
        QSizeF scale;
    } cases[] = {
        {"negative size", {50, 50, -40, -30}, 0, 1, 5, 10, {1, 1}},
        {"NaN frame", {nan, 10, 20, 20}, 0, 1, 5, 10, {1, 1}},
        {"infinite frame", {0, 0, inf, 20}, 0, 1, 5, 10, {1, 1}},
        {"huge frame", {-1e300, -1e300, 2e300, 2e300}, 0.3, 1, 5, 10, {1, 1}},
        {"huge angle", {10, 10, 40, 40}, 1e300, 1, 5, 10, {1, 1}},
        {"NaN angle", {10, 10, 40, 40}, nan, 1, 5, 10, {1, 1}},
        {"infinite angle", {10, 10, 40, 40}, -inf, 1, 5, 10, {1, 1}},
        {"opacity above 1", {10, 10, 40, 40}, 0, 7, 5, 10, {1, 1}},
        {"negative opacity", {10, 10, 40, 40}, 0, -3, 5, 10, {1, 1}},
        {"NaN opacity", {10, 10, 40, 40}, 0, nan, 5, 10, {1, 1}},
        {"huge blur", {10, 10, 40, 40}, 0, 1, 1e30f, 10, {1, 1}},
        {"NaN blur", {10, 10, 40, 40}, 0, 1, std::numeric_limits<float>::quiet_NaN(), 10, {1, 1}},
        {"huge shadow distance", {10, 10, 40, 40}, 0, 1, 5, 1e30f, {1, 1}},
        {"infinite shadow distance", {10, 10, 40, 40}, 0, 1, 5, std::numeric_limits<float>::infinity(), {1, 1}},
        {"NaN scale", {10, 10, 40, 40}, 0, 1, 5, 10, {nan, 1}},
        {"negative scale", {10, 10, 40, 40}, 0, 1, 5, 10, {-2, -2}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ZGImage overlay(path);
        overlay.setFrame(c.frame);
        overlay.setAngle(c.angle);
        overlay.setOpacity(c.opacity);
        overlay.setShadowEnabled(true);
        overlay.setSelected(true);
        overlay.shadow()->setBlur(c.blur);
        overlay.shadow()->setOffset(c.offset);
        auto context = layer(QSize(64, 64));
        overlay.drawInContext(*context);
        overlay.updatePreviewFrameWithScale(c.scale);
        overlay.drawInContext(*context, c.scale);
        overlay.drawTrackerInContext(*context);
        // The result is unused; the call is made only to run convertPoint on the odd settings.
        const QPointF inverted = overlay.convertPoint(QPointF(1, 2));
        (void)inverted;
    }
    // Opacity beyond the range counts as its nearest end.
    ZGImage overlay(path);
    overlay.setFrame(QRectF(10, 10, 40, 40));
    overlay.setOpacity(7);
    auto context = layer(QSize(64, 64));
    overlay.drawInContext(*context);
    // Opacity 7 counts as 1, so the centre pixel is fully opaque.
    EXPECT_EQ(qAlpha(context->image().pixel(30, 30)), 255);
}

TEST_F(ZGImageTest, OverlayPassClearsAndStacksTheFrameSOverlays)
{
    auto bottom = std::make_shared<ZGImage>(solid("blue.png", QSize(4, 4), Qt::blue));
    bottom->setFrame(QRectF(10, 10, 60, 60));
    auto top = std::make_shared<ZGImage>(solid("green.png", QSize(4, 4), Qt::green));
    top->setFrame(QRectF(40, 40, 50, 50));
    // Start 2 and end 2 make the green overlay show at frame index 1 only, following the range
    // rule tested in the geometry tests.
    top->setStart(2);
    top->setEnd(2);
    // The list is front first: at frame 1 the green overlay, listed first, covers the blue one at
    // (50, 50); at frame 0 only the blue one is drawn.
    const QList<std::shared_ptr<ZGOverlay>> overlays{top, bottom};

    auto context = layer(QSize(100, 100));
    for (const auto &[frameIndex, overlap] : {std::pair{1, qRgba(0, 255, 0, 255)}, {0, qRgba(0, 0, 255, 255)}}) {
        // The context is painted red before each pass, so the transparent pixel at (95, 5),
        // outside both overlays, shows that the pass cleared it.
        context->setFillColor(Qt::red);
        context->fillRect(QRectF(0, 0, 100, 100));
        ZGDrawOverlaysForFrame(*context, overlays, frameIndex, QSizeF(100, 100));
        EXPECT_EQ(context->image().pixel(50, 50), overlap) << frameIndex;
        EXPECT_EQ(context->image().pixel(20, 20), qRgba(0, 0, 255, 255));
        EXPECT_EQ(qAlpha(context->image().pixel(95, 5)), 0) << "cleared";
    }
}

} // namespace
