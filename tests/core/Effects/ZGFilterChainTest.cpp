// The colour maths of one render: the matrix, each filter's meaning, the fixed
// order, both pixel formats and the threaded render.
#include "Effects/ZGFilterChain.h"
#include "EffectsTestSupport.h"

#include <gtest/gtest.h>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

using Colour = std::array<double, 3>;

// Only the colour matrix stage is set; the adjustments and the second filter keep their defaults.
ZGFilterChain matrixChain(const QList<float> &m)
{
    ZGFilterChain chain;
    chain.colorFilter = ZGColorMatrix::fromEffectMatrix(m);
    return chain;
}

// The result of filterWithName is dereferenced without a check, so only names it knows may be
// passed. Each setValue must return true, so a mistyped input key fails the test where the case is
// built.
ZGImageFilter makeFilter(const char *name, std::initializer_list<std::pair<const char *, float>> inputs)
{
    ZGImageFilter filter = *ZGImageFilter::filterWithName(QLatin1String(name));
    for (const auto &[key, value] : inputs)
        EXPECT_TRUE(filter.setValue(key, value)) << key;
    return filter;
}

// Independent sRGB formulas, to check exposure on linear light.
double toLinear(double v)
{
    // The sRGB decode: a straight segment below 0.04045 and a 2.4 power curve above it, so 0.5
    // becomes about 0.214.
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double toStored(double v)
{
    // The inverse of toLinear. Exposure expectations double or halve the linear value and then
    // store it back through this curve.
    return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

// Every pixel of a premultiplied picture keeps its colour within its alpha.
bool isPremultiplied(const QImage &image)
{
    // Converting first lets both byte orders, and any other format, be read as QRgb in one loop.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const int a = qAlpha(line[x]);
            // In premultiplied storage no colour channel may exceed alpha; one that does fails the
            // whole picture.
            if (qRed(line[x]) > a || qGreen(line[x]) > a || qBlue(line[x]) > a)
                return false;
        }
    }
    return true;
}

// The two byte orders that render must accept and hand back in the same format.
const QImage::Format kFormats[] = {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGBA8888_Premultiplied};

} // namespace

TEST(ZGFilterChain, IdentityMatrixLeavesEveryPixelUnchanged)
{
    for (const QImage::Format format : kFormats) {
        const QImage scene = sceneImage(QSize(97, 61), format);
        // The identity matrix has ones at indices 0, 6, 12 and 18 in rows of five. The output must
        // equal the input bit for bit, including the translucent band, so unpremultiplying and
        // premultiplying again may not shift any byte.
        const QImage out = matrixChain(effectMatrix()).render(scene);
        ASSERT_EQ(out.format(), format);
        EXPECT_EQ(out, scene) << "format " << format;
    }
}

TEST(ZGFilterChain, MatrixRowsMapChannelsInBothByteOrders)
{
    // red' = green, green' = blue, blue' = red.
    const QList<float> swap = effectMatrix({{0, 0.f}, {1, 1.f}, {6, 0.f}, {7, 1.f}, {12, 0.f}, {10, 1.f}});
    // Row i starts at index 5i, so index 1 is red's green weight, 7 is green's blue weight and 10
    // is blue's red weight. Input (10, 20, 30) becomes (20, 30, 10) whichever byte order holds it.
    for (const QImage::Format format : kFormats) {
        const QImage out = matrixChain(swap).render(solidImage(10, 20, 30, 255, format));
        EXPECT_EQ(out.pixelColor(1, 1), QColor(20, 30, 10)) << "format " << format;
    }
}

TEST(ZGFilterChain, BiasIsInUnitsOf255AndAppliesBeforePremultiplying)
{
    const ZGFilterChain chain = matrixChain(effectMatrix({{4, 255.f}, {14, -51.f}}));
    // Index 4 is red's bias and 14 is blue's, counted in bytes: 0 + 255 gives 255, and 200 - 51
    // gives 149. Green keeps 100.
    EXPECT_EQ(chain.render(solidImage(0, 100, 200)).pixelColor(0, 0), QColor(255, 100, 149));
    // Half-transparent: red is full before premultiplying, so it equals alpha after.
    const QImage translucent = chain.render(solidImage(0, 100, 200, 128));
    // Red becomes a full 255 before scaling, so at alpha 128 the stored premultiplied red equals
    // the alpha.
    EXPECT_EQ(qRed(translucent.pixel(0, 0)), 128);
    EXPECT_EQ(qAlpha(translucent.pixel(0, 0)), 128);
}

TEST(ZGFilterChain, AlphaWeightsAndAlphaRowHaveNoEffect)
{
    // Indices 3, 8 and 13 weight alpha into the colour rows, and 15 to 19 form the alpha row. Even
    // with alpha's own weight at 0 and a bias of 200, the scene must come back unchanged, so these
    // entries must be ignored.
    const ZGFilterChain chain = matrixChain(effectMatrix(
        {{3, 0.7f}, {8, -0.4f}, {13, 2.f}, {15, 0.3f}, {16, 0.3f}, {17, 0.3f}, {18, 0.f}, {19, 200.f}}));
    const QImage scene = sceneImage(QSize(40, 30));
    EXPECT_EQ(chain.render(scene), scene);
}

TEST(ZGFilterChain, NeutralChainIsEmptyAndChangesNothing)
{
    ZGFilterChain chain;
    // A default chain is empty. A hue angle of just 0.001 makes it non-empty, so the test has no
    // tolerance; after reset, a second filter on its own also counts.
    EXPECT_TRUE(chain.isEmpty());
    const QImage scene = sceneImage(QSize(20, 10), QImage::Format_RGBA8888_Premultiplied);
    EXPECT_EQ(chain.render(scene), scene);
    chain.adjustments.hueFilter.setValue("inputAngle", 0.001f);
    EXPECT_FALSE(chain.isEmpty());
    chain.adjustments.reset();
    chain.filter = ZGImageFilter(ZGFilterKind::SepiaTone);
    EXPECT_FALSE(chain.isEmpty());
}

// A parameterised case: its name becomes the test name, setUp configures the chain, and expected
// maps the input colour in 0..1 to the wanted colour.
struct FilterCase
{
    const char *name;
    std::function<void(ZGFilterChain &)> setUp;
    QColor input;
    std::function<Colour(Colour)> expected;
};

// Printing only the name keeps gtest from dumping the struct's bytes, std::function members
// included, in failure messages.
void PrintTo(const FilterCase &c, std::ostream *os)
{
    *os << c.name;
}

class ZGFilterMeaning : public testing::TestWithParam<FilterCase>
{
};

TEST_P(ZGFilterMeaning, ChangesColoursAsDefined)
{
    const FilterCase &c = GetParam();
    ZGFilterChain chain;
    c.setUp(chain);
    // The formula works on 0..1 channels. Its result is clamped, scaled by 255 and compared with
    // the rendered byte within one step.
    const Colour in{c.input.redF(), c.input.greenF(), c.input.blueF()};
    const Colour want = c.expected(in);
    // The input is opaque, so the premultiplied bytes equal the plain colour. (2, 1) lies inside
    // solidImage's default 4 by 3 size.
    const QColor got = chain.render(solidImage(c.input.red(), c.input.green(), c.input.blue())).pixelColor(2, 1);
    const int gotChannels[3] = {got.red(), got.green(), got.blue()};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(gotChannels[i], std::clamp(want[i], 0.0, 1.0) * 255.0, 1.0) << "channel " << i;
}

// Each case shows up under its own name, through the last lambda.
INSTANTIATE_TEST_SUITE_P(
    SecondFiltersAndAdjustments, ZGFilterMeaning,
    testing::Values(
        FilterCase{"ExposurePlusOneDoublesLinearLight",
                   [](ZGFilterChain &f) { f.adjustments.exposureFilter.setValue("inputEV", 1.f); }, QColor(100, 150, 50),
                   [](Colour c) { return Colour{toStored(2 * toLinear(c[0])), toStored(2 * toLinear(c[1])), toStored(2 * toLinear(c[2]))}; }},
        FilterCase{"ExposureMinusOneAsSecondFilterHalvesLinearLight",
                   [](ZGFilterChain &f) { f.filter = makeFilter("CIExposureAdjust", {{"inputEV", -1.f}}); },
                   QColor(240, 128, 12),
                   [](Colour c) { return Colour{toStored(toLinear(c[0]) / 2), toStored(toLinear(c[1]) / 2), toStored(toLinear(c[2]) / 2)}; }},
        FilterCase{"SaturationZeroIsRec709Grey",
                   [](ZGFilterChain &f) { f.adjustments.colorControls.setValue("inputSaturation", 0.f); },
                   QColor(200, 40, 90),
                   [](Colour c) {
                       // Rec. 709 luma weights. For (200, 40, 90) the luma is about 0.304, so each
                       // channel ends near 78.
                       const double y = 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
                       return Colour{y, y, y};
                   }},
        FilterCase{"SaturationTwoPushesAwayFromGrey",
                   [](ZGFilterChain &f) { f.adjustments.colorControls.setValue("inputSaturation", 2.f); },
                   QColor(120, 100, 90),
                   [](Colour c) {
                       const double y = 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
                       // Saturation s mixes as y + s(c - y), which for s = 2 is 2c - y.
                       return Colour{2 * c[0] - y, 2 * c[1] - y, 2 * c[2] - y};
                   }},
        FilterCase{"BrightnessIsAdded",
                   [](ZGFilterChain &f) { f.adjustments.colorControls.setValue("inputBrightness", 0.2f); },
                   QColor(10, 128, 240), [](Colour c) { return Colour{c[0] + 0.2, c[1] + 0.2, c[2] + 0.2}; }},
        FilterCase{"ContrastScalesAboutHalf",
                   [](ZGFilterChain &f) { f.adjustments.colorControls.setValue("inputContrast", 2.f); },
                   QColor(64, 128, 153),
                   [](Colour c) { return Colour{(c[0] - 0.5) * 2 + 0.5, (c[1] - 0.5) * 2 + 0.5, (c[2] - 0.5) * 2 + 0.5}; }},
        FilterCase{"ColorControlsAsSecondFilter",
                   [](ZGFilterChain &f) {
                       // Brightness is added before contrast scales about one half: (c - 0.1 -
                       // 0.5) * 0.5 + 0.5, written here as c - 0.6. Red 0 gives 0.2, about 51.
                       f.filter = makeFilter("CIColorControls",
                                             {{"inputSaturation", 1.f}, {"inputBrightness", -0.1f}, {"inputContrast", 0.5f}});
                   },
                   QColor(0, 128, 255),
                   [](Colour c) { return Colour{(c[0] - 0.6) * 0.5 + 0.5, (c[1] - 0.6) * 0.5 + 0.5, (c[2] - 0.6) * 0.5 + 0.5}; }},
        FilterCase{"GammaRaisesToThePower",
                   [](ZGFilterChain &f) { f.filter = makeFilter("CIGammaAdjust", {{"inputPower", 2.f}}); },
                   QColor(128, 200, 30), [](Colour c) { return Colour{c[0] * c[0], c[1] * c[1], c[2] * c[2]}; }},
        FilterCase{"SepiaFullIntensity",
                   [](ZGFilterChain &f) { f.filter = makeFilter("CISepiaTone", {{"inputIntensity", 1.f}}); },
                   QColor(60, 120, 180),
                   [](Colour c) {
                       // Sepia weight rows. For (60, 120, 180) red comes to about 0.588, near 150.
                       // The rows sum past 1, so bright inputs are clipped by the clamp in the
                       // comparison.
                       return Colour{0.393 * c[0] + 0.769 * c[1] + 0.189 * c[2], 0.349 * c[0] + 0.686 * c[1] + 0.168 * c[2],
                                     0.272 * c[0] + 0.534 * c[1] + 0.131 * c[2]};
                   }},
        FilterCase{"SepiaZeroIntensityKeepsColours",
                   [](ZGFilterChain &f) { f.filter = makeFilter("CISepiaTone", {{"inputIntensity", 0.f}}); },
                   QColor(60, 120, 180), [](Colour c) { return c; }},
        FilterCase{"PosterizeFourLevels",
                   [](ZGFilterChain &f) { f.filter = makeFilter("CIColorPosterize", {{"inputLevels", 4.f}}); },
                   QColor(40, 100, 220),
                   [](Colour c) {
                       // Four levels means steps of a third: 40/255 times 3 rounds to 0, 100/255
                       // to 1 (85), and 220/255 to 3 (255).
                       return Colour{std::round(c[0] * 3) / 3, std::round(c[1] * 3) / 3, std::round(c[2] * 3) / 3};
                   }},
        FilterCase{"PosterizeBelowTwoLevelsKeepsColours",
                   [](ZGFilterChain &f) { f.filter = makeFilter("CIColorPosterize", {{"inputLevels", 1.f}}); },
                   QColor(40, 100, 220), [](Colour c) { return c; }},
        FilterCase{"PosterizeZeroLevelsKeepsColours",
                   [](ZGFilterChain &f) { f.filter = makeFilter("CIColorPosterize", {{"inputLevels", 0.f}}); },
                   QColor(41, 99, 7), [](Colour c) { return c; }},
        FilterCase{"PosterizeNegativeLevelsKeepsColours",
                   [](ZGFilterChain &f) { f.filter = makeFilter("CIColorPosterize", {{"inputLevels", -3.f}}); },
                   QColor(41, 99, 7), [](Colour c) { return c; }},
        FilterCase{"HueThirdTurnCyclesRedGreenBlue",
                   [](ZGFilterChain &f) { f.adjustments.hueFilter.setValue("inputAngle", float(2 * std::numbers::pi / 3)); },
                   QColor(200, 90, 20), [](Colour c) { return Colour{c[2], c[0], c[1]}; }},
        FilterCase{"HueKeepsGrey",
                   [](ZGFilterChain &f) { f.adjustments.hueFilter.setValue("inputAngle", 2.5f); },
                   QColor(77, 77, 77), [](Colour c) { return c; }},
        FilterCase{"BloomOnAFlatPictureAddsItsBlur",
                   [](ZGFilterChain &f) { f.filter = makeFilter("CIBloom", {{"inputRadius", 3.f}, {"inputIntensity", 0.5f}}); },
                   QColor(100, 40, 200),
                   [](Colour c) { return Colour{c[0] * 1.5, c[1] * 1.5, c[2] * 1.5}; }},
        FilterCase{"WideBloomOnAFlatPictureAddsItsBlur",
                   [](ZGFilterChain &f) { f.filter = makeFilter("CIBloom", {{"inputRadius", 40.f}, {"inputIntensity", 0.25f}}); },
                   QColor(100, 40, 200),
                   [](Colour c) { return Colour{c[0] * 1.25, c[1] * 1.25, c[2] * 1.25}; }}),
    [](const testing::TestParamInfo<FilterCase> &info) { return std::string(info.param.name); });

TEST(ZGFilterChain, RunsMatrixThenSecondFilterThenAdjustments)
{
    // Black made red by the matrix, then grey by saturation 0: the matrix came first.
    ZGFilterChain redThenGrey = matrixChain(effectMatrix({{4, 255.f}}));
    redThenGrey.adjustments.colorControls.setValue("inputSaturation", 0.f);
    // The bias turns black into (255, 0, 0), and saturation 0 then gives 0.2126 * 255, about 54 on
    // every channel. In the other order grey black would stay black and then turn pure red.
    EXPECT_EQ(redThenGrey.render(solidImage(0, 0, 0)).pixelColor(0, 0), QColor(54, 54, 54));

    // Gamma 2 before brightness +0.25: 0.5 -> 0.25 -> 0.5 (the other way round gives 0.5625).
    ZGFilterChain gammaThenBrightness;
    gammaThenBrightness.filter = makeFilter("CIGammaAdjust", {{"inputPower", 2.f}});
    gammaThenBrightness.adjustments.colorControls.setValue("inputBrightness", 0.25f);
    // The pixel is read near 128, within one step, which only gamma followed by brightness
    // produces.
    EXPECT_NEAR(gammaThenBrightness.render(solidImage(128, 128, 128)).pixelColor(0, 0).red(), 128, 1);

    // Exposure before contrast (contrast first would give about 178 here).
    ZGFilterChain exposureThenContrast;
    exposureThenContrast.adjustments.exposureFilter.setValue("inputEV", 1.f);
    exposureThenContrast.adjustments.colorControls.setValue("inputContrast", 2.f);
    // 128/255 decodes to about 0.216, doubles to 0.432 and stores as about 0.689. Contrast 2 then
    // gives about 0.877, about 224.
    const double exposed = toStored(2 * toLinear(128 / 255.0));
    EXPECT_NEAR(exposureThenContrast.render(solidImage(128, 128, 128)).pixelColor(0, 0).red(),
                ((exposed - 0.5) * 2 + 0.5) * 255, 1);
}

TEST(ZGFilterChain, BloomSpreadsAGlowAroundBrightPixels)
{
    // A 41 by 41 black frame with a single white pixel in the middle.
    QImage dark = solidImage(0, 0, 0, 255, QImage::Format_ARGB32_Premultiplied, QSize(41, 41));
    dark.setPixelColor(20, 20, QColor(255, 255, 255));
    ZGFilterChain chain;
    chain.filter = makeFilter("CIBloom", {{"inputRadius", 4.f}, {"inputIntensity", 1.f}});
    const QImage out = chain.render(dark);
    // The bright pixel stays white and the glow shows 2 px away. It is weaker at 6 px than at 3
    // px, and the corner, over 20 px from the centre, stays black.
    EXPECT_EQ(out.pixelColor(20, 20), QColor(255, 255, 255));
    EXPECT_GT(out.pixelColor(22, 20).red(), 0);
    EXPECT_GT(out.pixelColor(20, 23).red(), out.pixelColor(20, 26).red());
    EXPECT_EQ(out.pixelColor(0, 0), QColor(0, 0, 0));
}

TEST(ZGFilterChain, BothByteOrdersAndAnyInputFormatGiveTheSameColours)
{
    // The matrix, bloom, hue and exposure are all active, so every stage runs in each byte order.
    ZGFilterChain chain = matrixChain(effectMatrix({{1, 0.3f}, {9, 20.f}, {12, 0.8f}}));
    chain.filter = makeFilter("CIBloom", {{"inputRadius", 2.f}, {"inputIntensity", 0.3f}});
    chain.adjustments.hueFilter.setValue("inputAngle", 0.7f);
    chain.adjustments.exposureFilter.setValue("inputEV", 0.4f);
    const QImage argb = sceneImage(QSize(64, 48));
    const QImage fromArgb = chain.render(argb);
    // RGBA input keeps its format, and converting its result to ARGB must match the ARGB render
    // exactly.
    const QImage fromRgba = chain.render(argb.convertToFormat(QImage::Format_RGBA8888_Premultiplied));
    EXPECT_EQ(fromRgba.format(), QImage::Format_RGBA8888_Premultiplied);
    EXPECT_EQ(fromRgba.convertToFormat(QImage::Format_ARGB32_Premultiplied), fromArgb);
    const QImage opaque = argb.convertToFormat(QImage::Format_RGB32);
    // RGB32 input comes back as ARGB32 premultiplied, identical to rendering a copy converted
    // beforehand.
    const QImage fromRgb32 = chain.render(opaque);
    EXPECT_EQ(fromRgb32.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(fromRgb32, chain.render(opaque.convertToFormat(QImage::Format_ARGB32_Premultiplied)));
}

TEST(ZGFilterChain, ThreadedRenderEqualsSingleThreadedRender)
{
    // Every adjustment is off neutral, and the bloom and posterize copies add the two second
    // filters on top of the same matrix and adjustments.
    ZGFilterChain full = matrixChain(effectMatrix({{0, 0.9f}, {1, 0.2f}, {4, 12.f}, {11, -0.1f}}));
    full.adjustments.exposureFilter.setValue("inputEV", 0.6f);
    full.adjustments.colorControls.setValue("inputSaturation", 1.3f);
    full.adjustments.colorControls.setValue("inputBrightness", 0.05f);
    full.adjustments.colorControls.setValue("inputContrast", 1.2f);
    full.adjustments.hueFilter.setValue("inputAngle", -0.4f);
    ZGFilterChain bloom = full;
    bloom.filter = makeFilter("CIBloom", {{"inputRadius", 6.f}, {"inputIntensity", 0.4f}});
    ZGFilterChain posterize = full;
    posterize.filter = makeFilter("CIColorPosterize", {{"inputLevels", 5.f}});
    const QImage scene = sceneImage(QSize(641, 479));
    for (const ZGFilterChain &chain : {full, bloom, posterize}) {
        const QImage threaded = chain.render(scene, ZGRenderThreads::All);
        // Bit-for-bit equality means splitting the work over threads may change no pixel; the
        // check against the scene makes sure both renders did something.
        EXPECT_EQ(threaded, chain.render(scene, ZGRenderThreads::One));
        EXPECT_NE(threaded, scene);
    }
}

TEST(ZGFilterChain, ExtremeAndNonFiniteValuesStayWithinPremultipliedRange)
{
    // Huge, infinite and NaN values go into the matrix, exposure, contrast and hue, and later a
    // huge bloom radius with NaN intensity and a negative gamma power. The output only has to stay
    // valid premultiplied data, and a null image renders to null.
    ZGFilterChain chain = matrixChain(effectMatrix({{0, 1e30f}, {1, -1e30f}, {4, 1e30f}, {7, NAN}}));
    chain.adjustments.exposureFilter.setValue("inputEV", NAN);
    chain.adjustments.colorControls.setValue("inputContrast", INFINITY);
    chain.adjustments.hueFilter.setValue("inputAngle", 1e20f);
    const QImage scene = sceneImage(QSize(30, 20));
    EXPECT_TRUE(isPremultiplied(chain.render(scene)));
    chain.filter = makeFilter("CIBloom", {{"inputRadius", 1e9f}, {"inputIntensity", NAN}});
    EXPECT_TRUE(isPremultiplied(chain.render(scene)));
    chain.filter = makeFilter("CIGammaAdjust", {{"inputPower", -2.f}});
    EXPECT_TRUE(isPremultiplied(chain.render(scene)));
    EXPECT_TRUE(chain.render(QImage()).isNull());
}
