/*
 * Checks that slider positions turn into the expected adjustment values, and that applying those
 * values reaches a ZGFilterManager's filters. A table of position and value pairs is fed to
 * ZGAdjustmentValue. Each neutral slider position is applied to one manager, which is then
 * compared with an untouched manager over the same empty folder. A last test applies one position
 * per adjustment and reads the stored filter inputs back.
 */
#include "Effects/ZGAdjustmentSliders.h"
#include "Effects/ZGFilterManager.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <numbers>

namespace {

// One table row: a slider position for an adjustment and the value that position must yield.
struct SliderCase
{
    ZGAdjustment adjustment;
    float position;
    double value;
};

constexpr double kPi = std::numbers::pi;

// The rows fix the scales: hue 50 gives pi/2, so 100 is a half turn; exposure -10 gives -1.0, a
// tenth per step; saturation, brightness and contrast take a hundredth per step, so contrast 175
// gives 1.75.
const SliderCase kSliderCases[] = {
    {ZGAdjustment::Hue, 50, kPi / 2},           {ZGAdjustment::Hue, -100, -kPi},
    {ZGAdjustment::Hue, 0, 0},                  {ZGAdjustment::Exposure, -10, -1.0},
    {ZGAdjustment::Exposure, 15, 1.5},          {ZGAdjustment::Saturation, 0, 0},
    {ZGAdjustment::Saturation, 100, 1.0},       {ZGAdjustment::Saturation, 150, 1.5},
    {ZGAdjustment::Brightness, -25, -0.25},     {ZGAdjustment::Contrast, 100, 1.0},
    {ZGAdjustment::Contrast, 175, 1.75},
};

} // namespace

TEST(ZGAdjustmentSliders, PositionsSetTheirAdjustments)
{
    for (const SliderCase &c : kSliderCases)
        EXPECT_DOUBLE_EQ(ZGAdjustmentValue(c.adjustment, c.position), c.value)
            << int(c.adjustment) << " at " << c.position;
}

TEST(ZGAdjustmentSliders, NeutralPositionsLieInTheirRangesAndChangeNothing)
{
    QTemporaryDir empty;
    ZGFilterManager manager(empty.path());
    // Never adjusted, so its filters hold the defaults that the neutral positions must reproduce.
    const ZGFilterManager neutral(empty.path());
    for (ZGAdjustment adjustment : {ZGAdjustment::Exposure, ZGAdjustment::Saturation, ZGAdjustment::Brightness,
                                    ZGAdjustment::Hue, ZGAdjustment::Contrast}) {
        const int position = ZGNeutralSliderPosition(adjustment);
        const ZGSliderRange range = ZGAdjustmentSliderRange(adjustment);
        EXPECT_LE(range.minimum, position);
        EXPECT_GE(range.maximum, position);
        // All five neutral positions are applied before anything is compared, so no adjustment may
        // disturb another's filter.
        ZGApplyAdjustment(manager, adjustment, float(position));
    }
    EXPECT_EQ(manager.exposureFilter(), neutral.exposureFilter());
    EXPECT_EQ(manager.colorControls(), neutral.colorControls());
    EXPECT_EQ(manager.hueFilter(), neutral.hueFilter());
    // With no effect chosen and every adjustment neutral, there is no composite to run.
    EXPECT_FALSE(manager.filterAtIndex(ZGFilterManager::kNoFilter).has_value());
}

TEST(ZGAdjustmentSliders, ApplyReachesTheManagersFilters)
{
    QTemporaryDir empty;
    ZGFilterManager manager(empty.path());
    ZGApplyAdjustment(manager, ZGAdjustment::Hue, 50);
    ZGApplyAdjustment(manager, ZGAdjustment::Exposure, -10);
    ZGApplyAdjustment(manager, ZGAdjustment::Saturation, 0);
    ZGApplyAdjustment(manager, ZGAdjustment::Brightness, 20);
    ZGApplyAdjustment(manager, ZGAdjustment::Contrast, 120);
    // Brightness 20 and contrast 120 follow the same hundredth scale (0.2 and 1.2), and the hue
    // angle is stored as a float.
    EXPECT_FLOAT_EQ(manager.hueFilter().value("inputAngle"), float(kPi / 2));
    EXPECT_FLOAT_EQ(manager.exposureFilter().value("inputEV"), -1.0f);
    EXPECT_FLOAT_EQ(manager.colorControls().value("inputSaturation"), 0.0f);
    EXPECT_FLOAT_EQ(manager.colorControls().value("inputBrightness"), 0.2f);
    EXPECT_FLOAT_EQ(manager.colorControls().value("inputContrast"), 1.2f);
}
