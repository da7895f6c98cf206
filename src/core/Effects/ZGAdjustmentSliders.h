#pragma once

class ZGFilterManager;

// The five adjustment sliders of the effects panel and the values they set. A
// slider position is read as a 32-bit float and divided in double precision.
enum class ZGAdjustment { Exposure, Saturation, Brightness, Hue, Contrast };

struct ZGSliderRange
{
    int minimum;
    int maximum;
};

// The adjustment a slider position sets: exposure position / 10 EV, saturation,
// brightness and contrast position / 100, hue position × π / 100 radians.
double ZGAdjustmentValue(ZGAdjustment adjustment, float position);
// The position that leaves pictures as they are: 100 for saturation and contrast, 0 else.
int ZGNeutralSliderPosition(ZGAdjustment adjustment);
ZGSliderRange ZGAdjustmentSliderRange(ZGAdjustment adjustment);
// Sets the adjustment for the slider position on the manager.
void ZGApplyAdjustment(ZGFilterManager &manager, ZGAdjustment adjustment, float position);
