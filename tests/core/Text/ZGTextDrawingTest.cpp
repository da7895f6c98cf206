/*
 * Checks how a text overlay draws. It covers a golden-image match for a rotated, outlined,
 * shadowed showcase text and agreement between a half-scale preview and a smoothly scaled-down
 * canvas render. It also checks how often glyphs and shadow are painted, that empty text paints
 * nothing, that editing leaves only the tracker box, and that absurd geometry, opacity, shadow and
 * font values never stop drawing. Renders come from y-down bitmap contexts snapshotted as ARGB32,
 * and compareImages reports the share of pixels whose largest channel difference passes a
 * tolerance.
 */
#include "Overlays/ZGText.h"
#include "Overlays/ZGTextLayout.h"
#include "Utility/ZGBitmapContext.h"
#include "ZGTextTestSupport.h"

#include <QDir>
#include <QTextDocument>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

// The golden image and both full renders share this size; the preview test halves it to 320 by
// 240.
const QSize kCanvasSize(640, 480);

QString goldenPath()
{
    // An unset variable leaves a path from the filesystem root, so the golden fails to load and
    // the test stops at the isNull check, printing this path.
    return qEnvironmentVariable("LOOPSMITH_SOURCE_DIR") + QStringLiteral("/tests/core/Text/golden/rotated_outlined_shadow.png");
}

// Keeps a render for a look when a comparison fails and LOOPSMITH_RENDER_DIR names a folder.
void keepRender(const QImage &image, const char *name)
{
    const QString folder = qEnvironmentVariable("LOOPSMITH_RENDER_DIR");
    // An unset or empty variable turns saving off; otherwise the file is the given name plus .png
    // inside that folder.
    if (!folder.isEmpty())
        image.save(QDir(folder).filePath(QString::fromUtf8(name) + QStringLiteral(".png")));
}

TEST(TextDrawing, RotatedOutlinedTextWithShadowMatchesTheGolden)
{
    const auto text = makeShowcaseText();
    const QImage render = renderCanvas(*text, kCanvasSize);
    keepRender(render, "rotated_outlined_shadow");
    const QImage golden(goldenPath());
    ASSERT_FALSE(golden.isNull()) << goldenPath().toStdString();
    // A per-channel tolerance of 8 with under 0.1% of pixels past it; a size mismatch reports a
    // share of 1.0 and fails.
    const ImageDifference difference = compareImages(render, golden, 8);
    EXPECT_LT(difference.overTolerance, 0.001) << "largest difference " << difference.largest;
}

TEST(TextDrawing, PreviewAtHalfScaleMatchesTheCanvasScaledDown)
{
    const auto text = makeShowcaseText();
    const QImage canvas = renderCanvas(*text, kCanvasSize);
    const QImage preview = renderPreview(*text, kCanvasSize, 0.5);
    // Smooth scaling of the full render is the reference, so the comparison allows a looser
    // tolerance of 24 and 0.5% of pixels past it.
    const QImage scaledDown = canvas.scaled(kCanvasSize / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    keepRender(preview, "preview_half");
    keepRender(scaledDown, "canvas_half");
    const ImageDifference difference = compareImages(preview, scaledDown, 24);
    EXPECT_LT(difference.overTolerance, 0.005) << "largest difference " << difference.largest;
    EXPECT_EQ(text->tracker().frame(), text->previewFrame());
    // The preview frame is the canvas frame with origin and size both halved, e.g. (100, 80) sized
    // 400 by 120 previews at (50, 40) sized 200 by 60, and the tracker uses that frame.
    EXPECT_EQ(text->previewFrame(), QRectF(text->frame().topLeft() / 2, text->frame().size() / 2));
}

// Draws the text in canvas space onto a transparent surface.
QImage drawAlone(ZGText &text, QSize size)
{
    // No backdrop here, unlike renderCanvas, so untouched pixels keep alpha 0 and painting shows
    // only through alpha.
    auto context = ZGBitmapContext::create(size, ZGBitmapContext::Orientation::YDown);
    text.drawInContext(*context);
    return context->snapshot().convertToFormat(QImage::Format_ARGB32);
}

TEST(TextDrawing, WithShadowTheGlyphsArePaintedTwiceAndTheShadowOnce)
{
    ZGText text(QStringLiteral("Twice"), QSizeF(200, 100));
    const QImage plain = drawAlone(text, QSize(200, 100));
    text.setShadowEnabled(true);
    text.setOpacity(0.5);
    const QImage shadowed = drawAlone(text, QSize(200, 100));

    int inside = 0;
    int shadowOnly = 0;
    // Starting at the opposite extremes lets the min and max below record the weakest glyph
    // coverage and the strongest shadow coverage.
    int glyphAlpha = 255;
    int shadowAlpha = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            const QRgb before = plain.pixel(x, y);
            const QRgb after = shadowed.pixel(x, y);
            // Opaque white in the plain render marks glyph interior; transparent before but
            // painted after marks shadow only.
            if (before == qRgba(255, 255, 255, 255)) {
                ++inside;
                glyphAlpha = std::min(glyphAlpha, qAlpha(after));
            } else if (qAlpha(before) == 0 && qAlpha(after) > 0) {
                ++shadowOnly;
                shadowAlpha = std::max(shadowAlpha, qAlpha(after));
            }
        }
    }
    // More than 100 pixels in each group makes sure the minimum and maximum come from real glyph
    // and shadow areas.
    ASSERT_GT(inside, 100);
    ASSERT_GT(shadowOnly, 100);
    // Two passes at 0.5 cover 0.75; the shadow (alpha 0.5) once at 0.5 at most 0.25.
    EXPECT_GE(glyphAlpha, 185);
    EXPECT_LE(shadowAlpha, 66);
}

TEST(TextDrawing, EmptyTextDrawsNothingAndCastsNoShadow)
{
    ZGText text(QString(), QSizeF(100, 100));
    // A non-empty frame shows that nothing is painted because the string is empty, not because the
    // frame has no area.
    text.setFrame(QRectF(10, 10, 50, 30));
    text.setShadowEnabled(true);
    const QImage image = drawAlone(text, QSize(100, 100));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 0) << x << "," << y;
}

TEST(TextDrawing, WhileEditingThePreviewShowsOnlyTheBox)
{
    ZGText text(QStringLiteral("Typing"), QSizeF(200, 100));
    text.setShadowEnabled(true);
    text.setSelected(true);
    FakeEditingView view;
    text.beginEditing(&view);
    text.setSelected(true);
    auto context = ZGBitmapContext::create(QSize(200, 100), ZGBitmapContext::Orientation::YDown);
    // Drawing through the preview at scale 1 and then the tracker; the checks below accept only
    // the tracker's box outline.
    text.drawInContext(*context, QSizeF(1, 1));
    text.drawTrackerInContext(*context);
    const QImage image = context->snapshot().convertToFormat(QImage::Format_ARGB32);

    const QRect box = text.previewFrame().toAlignedRect();
    int painted = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) == 0)
                continue;
            ++painted;
            // A painted pixel passes only within two pixels of an edge and inside the box grown by
            // two, so glyphs or a shadow inside the box fail.
            const bool nearEdge = std::abs(x - box.left()) <= 2 || std::abs(x - box.right()) <= 2
                                  || std::abs(y - box.top()) <= 2 || std::abs(y - box.bottom()) <= 2;
            ASSERT_TRUE(nearEdge && box.adjusted(-2, -2, 2, 2).contains(x, y)) << x << "," << y;
        }
    }
    // More painted pixels than the box width shows the outline was drawn, not just that nothing
    // else was.
    EXPECT_GT(painted, box.width());
    // view is declared after text and so is destroyed first; ending editing here lets the overlay
    // drop it while it still exists.
    text.finalizeEditing();
}

// One absurd-value case: name becomes the gtest suffix and spoil changes a fresh text before it is
// drawn.
struct AbsurdCase
{
    const char *name;
    std::function<void(ZGText &)> spoil;
};

class AbsurdValues : public testing::TestWithParam<AbsurdCase>
{
};

// Passing means drawing finished without crashing: each spoiled text is drawn plainly, through the
// preview at six scales including zero, negative, NaN and infinite, and with its tracker, then has
// its height fitted.
TEST_P(AbsurdValues, NeverBreakDrawing)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    ZGText text(QStringLiteral("Odd"), QSizeF(64, 48));
    text.setShadowEnabled(true);
    text.setSelected(true);
    GetParam().spoil(text);
    for (const QSizeF scale : {QSizeF(1, 1), QSizeF(0.5, 0.5), QSizeF(0, 0), QSizeF(-1, 2), QSizeF(nan, 1), QSizeF(inf, inf)}) {
        auto context = ZGBitmapContext::create(QSize(64, 48), ZGBitmapContext::Orientation::YDown);
        text.drawInContext(*context);
        text.drawInContext(*context, scale);
        text.drawTrackerInContext(*context);
    }
    // Fitting the height runs layout on the spoiled values outside any drawing call.
    text.setHeightToMatchContents();
    SUCCEED();
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Shadows are enabled before spoiling, so NoShadowObject draws with shadows on but no shadow
// object; ranges {0, 3} cover all three characters of Odd.
INSTANTIATE_TEST_SUITE_P(
    Text, AbsurdValues,
    testing::Values(
        AbsurdCase{"NegativeSize", [](ZGText &t) { t.setFrame(QRectF(10, 10, -50, -20)); }},
        AbsurdCase{"ZeroSize", [](ZGText &t) { t.setFrame(QRectF(10, 10, 0, 0)); }},
        AbsurdCase{"NaNFrame", [](ZGText &t) { t.setFrame(QRectF(kNaN, 0, kNaN, 20)); }},
        AbsurdCase{"HugeFrame", [](ZGText &t) { t.setFrame(QRectF(-1e12, -1e12, 1e13, 1e13)); }},
        AbsurdCase{"HugeAngle", [](ZGText &t) { t.setAngle(1e300); }},
        AbsurdCase{"NaNAngle", [](ZGText &t) { t.setAngle(kNaN); }},
        AbsurdCase{"InfiniteAngle", [](ZGText &t) { t.setAngle(-kInf); }},
        AbsurdCase{"NegativeOpacity", [](ZGText &t) { t.setOpacity(-3); }},
        AbsurdCase{"OpacityAboveOne", [](ZGText &t) { t.setOpacity(7); }},
        AbsurdCase{"NaNOpacity", [](ZGText &t) { t.setOpacity(kNaN); }},
        AbsurdCase{"HugeBlur", [](ZGText &t) { t.shadow()->setBlur(1e9f); }},
        AbsurdCase{"NaNBlur", [](ZGText &t) { t.shadow()->setBlur(float(kNaN)); }},
        AbsurdCase{"HugeShadowOffset", [](ZGText &t) { t.shadow()->setOffset(1e30f); }},
        AbsurdCase{"NoShadowObject", [](ZGText &t) { t.setShadow(nullptr); }},
        AbsurdCase{"HugeStrokeWidth",
                   [](ZGText &t) { ZGApplyTextStrokeWidth(t.textStorage(), {0, 3}, 1e6); }},
        AbsurdCase{"HugeFont", [](ZGText &t) { ZGApplyTextFont(t.textStorage(), {0, 3}, ZGTextDefaultFont(5000)); }},
        AbsurdCase{"TinyFont", [](ZGText &t) { ZGApplyTextFont(t.textStorage(), {0, 3}, ZGTextDefaultFont(0.01)); }}),
    [](const testing::TestParamInfo<AbsurdCase> &info) { return std::string(info.param.name); });

} // namespace
