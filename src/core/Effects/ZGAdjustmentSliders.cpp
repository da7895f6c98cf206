/*
 * Maps effects-panel slider positions to adjustment values and ranges. ZGApplyAdjustment converts
 * a position with ZGAdjustmentValue, then calls the filter manager's setter for that adjustment.
 */
#include "ZGAdjustmentSliders.h"

#include "ZGFilterManager.h"

#include <numbers>

double ZGAdjustmentValue(ZGAdjustment adjustment, float position)
{
    const double value = position;
    switch (adjustment) {
    case ZGAdjustment::Exposure:
        // Example: position 15 gives 1.5 EV, and the range -20 ... 20 spans -2 ... 2 EV.
        return value / 10;
    case ZGAdjustment::Hue:
        // Position 100 gives π radians, so -100 ... 100 covers a full turn.
        return value * std::numbers::pi / 100;
    case ZGAdjustment::Saturation:
    case ZGAdjustment::Brightness:
    case ZGAdjustment::Contrast:
        break;
    }
    // Saturation and contrast position 100 gives 1, their neutral value; brightness 50 gives 0.5.
    return value / 100;
}

int ZGNeutralSliderPosition(ZGAdjustment adjustment)
{
    return adjustment == ZGAdjustment::Saturation || adjustment == ZGAdjustment::Contrast ? 100 : 0;
}

ZGSliderRange ZGAdjustmentSliderRange(ZGAdjustment adjustment)
{
    switch (adjustment) {
    case ZGAdjustment::Exposure:
        return {-20, 20};
    case ZGAdjustment::Saturation:
        return {0, 200};
    case ZGAdjustment::Brightness:
        return {-50, 50};
    case ZGAdjustment::Hue:
        return {-100, 100};
    case ZGAdjustment::Contrast:
        break;
    }
    // Contrast's range 25 ... 175 means 0.25 ... 1.75.
    return {25, 175};
}

void ZGApplyAdjustment(ZGFilterManager &manager, ZGAdjustment adjustment, float position)
{
    const double value = ZGAdjustmentValue(adjustment, position);
    switch (adjustment) {
    case ZGAdjustment::Exposure:
        manager.setExposure(value);
        break;
    case ZGAdjustment::Saturation:
        manager.setSaturation(value);
        break;
    case ZGAdjustment::Brightness:
        manager.setBrightness(value);
        break;
    case ZGAdjustment::Hue:
        manager.setHue(value);
        break;
    case ZGAdjustment::Contrast:
        manager.setContrast(value);
        break;
    }
}
