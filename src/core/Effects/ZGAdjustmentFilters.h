#pragma once

#include "ZGImageFilter.h"

// The five global colour adjustments as three filters: exposure (inputEV),
// colour controls (inputSaturation, inputBrightness, inputContrast) and hue
// (inputAngle, radians). A plain value, copied into every render.
struct ZGAdjustmentFilters
{
    ZGImageFilter exposureFilter{ZGFilterKind::ExposureAdjust};
    ZGImageFilter colorControls{ZGFilterKind::ColorControls};
    ZGImageFilter hueFilter{ZGFilterKind::HueAdjust};

    // True when every value is exactly neutral: EV 0, saturation 1, brightness 0,
    // contrast 1, angle 0.
    [[nodiscard]] bool isNeutral() const;
    // Back to the neutral values.
    void reset();

    bool operator==(const ZGAdjustmentFilters &other) const = default;
};
