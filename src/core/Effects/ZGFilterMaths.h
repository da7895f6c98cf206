#pragma once

#include "ZGColorMatrix.h"
#include "ZGImageFilter.h"

#include <functional>

// What each filter does to a colour (red, green, blue in 0...1, unpremultiplied).
// Exposure, gamma and posterize are tone curves applied to each channel alike;
// colour controls, sepia and hue are colour transforms. Bloom is neither: it
// needs the neighbouring pixels and is run by the chain itself.
namespace ZGFilterMaths {

// Rec. 709 luma weights, used for saturation.
inline constexpr float kLumaRed = 0.2126f, kLumaGreen = 0.7152f, kLumaBlue = 0.0722f;

[[nodiscard]] bool isCurve(const ZGImageFilter &filter);

// The tone curve of exposure (x 2^EV on linear-light values), gamma (x^power) or
// posterize (levels, a whole number; fewer than 2 levels leaves colours as they
// are). Empty when the filter is not a tone curve or leaves every value as it is.
[[nodiscard]] std::function<float(float)> curve(const ZGImageFilter &filter);

// The transform of colour controls (saturation mixes with luma, brightness is
// added, contrast scales about 0.5, in that order), sepia (the sepia transform
// mixed in by intensity) or hue (rotation about the grey axis by the angle in
// radians). The identity for any other filter.
[[nodiscard]] ZGColorMatrix matrix(const ZGImageFilter &filter);

// sRGB encoding: stored value to linear light and back.
[[nodiscard]] float linearFromSRGB(float v);
[[nodiscard]] float sRGBFromLinear(float v);

} // namespace ZGFilterMaths
