/*
 * Renders a turned, half-transparent, shadowed sticker picture over a fixed backdrop and compares
 * it with a stored reference PNG, allowing small per-channel differences. SetUp writes a generated
 * sticker picture into a temporary directory and builds the overlay from that file. Each test
 * draws the overlay into a fresh bitmap context made by backdrop. compare converts both images to
 * premultiplied ARGB and reports three figures for the pair: the worst channel difference, the
 * mean of each pixel's worst difference, and how many pixels exceed a tolerance. A second test
 * checks that drawing the preview at half scale agrees with the full canvas smoothly scaled down.
 */
#include "Overlays/ZGImage.h"
#include "Utility/ZGBitmapContext.h"
#include "ZGTestFixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtMath>
#include <gtest/gtest.h>

namespace {

// Set LOOPSMITH_WRITE_GOLDEN=1 to write the reference picture anew after checking
// a rendering by eye.
const char *const kGoldenDir = "tests/core/Overlays/";
const char *const kGoldenName = "golden/sticker_overlay_640x480.png";

// Below LOOPSMITH_SOURCE_DIR; without it, beside this source file.
QString goldenFile()
{
    // When set, the variable lets the reference be found from its place in the source tree;
    // otherwise the reference is looked up relative to the directory recorded in __FILE__, so
    // kGoldenDir is not added there.
    const QString sourceDir = qEnvironmentVariable("LOOPSMITH_SOURCE_DIR");
    if (!sourceDir.isEmpty())
        return QDir(sourceDir).filePath(QLatin1String(kGoldenDir) + kGoldenName);
    return QFileInfo(QString::fromUtf8(__FILE__)).dir().filePath(kGoldenName);
}

// Summary of one comparison, where each pixel counts by the largest of its four channel
// differences.
struct Difference {
    int largest = 0;
    double mean = 0;
    // Pixels with any channel off by more than the tolerance.
    qint64 beyond = 0;
};

// Rows and columns follow a's size, so b must be at least as large; the golden test asserts equal
// sizes before calling. After conversion each scan line can be read as QRgb words.
Difference compare(const QImage &a, const QImage &b, int tolerance)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Difference d;
    qint64 sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const QRgb *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const int worst = std::max({std::abs(qRed(p[col]) - qRed(q[col])), std::abs(qGreen(p[col]) - qGreen(q[col])),
                                        std::abs(qBlue(p[col]) - qBlue(q[col])), std::abs(qAlpha(p[col]) - qAlpha(q[col]))});
            d.largest = std::max(d.largest, worst);
            // A pixel counts once it is off by more than tolerance in any channel: with tolerance
            // 3, a channel off by 4 counts and one off by 3 does not.
            d.beyond += worst > tolerance;
            sum += worst;
        }
    }
    // Width times height is taken in qint64, so the pixel count cannot overflow int before the
    // division.
    d.mean = double(sum) / (qint64(x.width()) * x.height());
    return d;
}

class ZGImageGoldenTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath("sticker.png");
        // The 256x256 sticker goes into a 240x240 frame, so drawing scales it, and angle 0.35
        // radians turns it; opacity 0.5 and the shadow both change the result.
        ASSERT_TRUE(ZGStickerLikeImage(QSize(256, 256)).save(path));
        overlay = std::make_unique<ZGImage>(path);
        overlay->setFrame(QRectF(200, 110, 240, 240));
        overlay->setAngle(0.35);
        overlay->setOpacity(0.5);
        overlay->setShadowEnabled(true);
    }

    // A light backdrop with a dark bar, so that opacity and the shadow both show.
    static std::unique_ptr<ZGBitmapContext> backdrop(QSize size)
    {
        // YDown makes y grow downward, matching QImage rows, so frame coordinates read as screen
        // pixels.
        auto context = ZGBitmapContext::create(size, ZGBitmapContext::Orientation::YDown);
        context->setFillColor(QColor(235, 235, 225));
        context->fillRect(QRectF(QPointF(0, 0), QSizeF(size)));
        context->setFillColor(QColor(40, 60, 80));
        // The bar covers 45% to 55% of the height: rows 216 to 264 on a 480-high canvas, 108 to
        // 132 at 240.
        context->fillRect(QRectF(0, size.height() * 0.45, size.width(), size.height() * 0.1));
        return context;
    }

    QImage renderCanvas()
    {
        auto context = backdrop(QSize(640, 480));
        overlay->drawInContext(*context);
        return context->snapshot();
    }

    QTemporaryDir dir;
    std::unique_ptr<ZGImage> overlay;
};

TEST_F(ZGImageGoldenTest, CanvasRenderingMatchesTheReference)
{
    const QString goldenPath = goldenFile();
    const QImage rendered = renderCanvas();
    // When writing, the fresh render becomes the reference, so the comparison below passes
    // trivially.
    if (qEnvironmentVariableIntValue("LOOPSMITH_WRITE_GOLDEN") == 1) {
        ASSERT_TRUE(rendered.save(goldenPath));
    }

    const QImage golden(goldenPath);
    ASSERT_FALSE(golden.isNull()) << goldenPath.toStdString();
    ASSERT_EQ(golden.size(), rendered.size());
    // At most 200 pixels may be off by more than 3 in a channel, and none by more than 24.
    const Difference d = compare(rendered, golden, 3);
    EXPECT_LE(d.beyond, 200) << "largest difference " << d.largest;
    EXPECT_LE(d.largest, 24);
}

TEST_F(ZGImageGoldenTest, PreviewAtHalfScaleMatchesTheCanvasScaledDown)
{
    // The expected preview is the 640x480 render smoothly resized to 320x240.
    const QImage expected = renderCanvas().scaled(320, 240, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    auto context = backdrop(QSize(320, 240));
    // This places the tracker on the frame scaled by 0.5: (200, 110, 240, 240) becomes (100, 55,
    // 120, 120), as checked below.
    overlay->updatePreviewFrameWithScale(QSizeF(0.5, 0.5));
    overlay->drawInContext(*context, QSizeF(0.5, 0.5));
    EXPECT_EQ(overlay->tracker().frame(), QRectF(100, 55, 120, 120));

    // The preview keeps the shadow's blur unscaled, so its soft edge is wider than
    // in the scaled-down canvas; everything else agrees closely.
    const Difference d = compare(context->image(), expected, 12);
    // The mean must stay below 1.5, and fewer than 1% of the 76800 pixels (768) may differ by more
    // than 12.
    EXPECT_LT(d.mean, 1.5);
    EXPECT_LT(d.beyond, 320 * 240 / 100);
}

} // namespace
