#include "ZGAdjustmentFilters.h"

bool ZGAdjustmentFilters::isNeutral() const
{
    return exposureFilter.value("inputEV") == 0.f && colorControls.value("inputSaturation") == 1.f
        && colorControls.value("inputBrightness") == 0.f && colorControls.value("inputContrast") == 1.f
        && hueFilter.value("inputAngle") == 0.f;
}

void ZGAdjustmentFilters::reset()
{
    exposureFilter.setValue("inputEV", 0.f);
    colorControls.setValue("inputSaturation", 1.f);
    colorControls.setValue("inputBrightness", 0.f);
    colorControls.setValue("inputContrast", 1.f);
    hueFilter.setValue("inputAngle", 0.f);
}
