/*
 * Turns each filter kind into a per-channel tone curve or a 3x3 colour matrix with bias, so
 * ZGFilterChain can fuse them into one pass. A curve comes back empty when it would change
 * nothing, so the pass can skip it. Kinds without a curve or matrix give an empty curve or the
 * identity.
 */
#include "ZGFilterMaths.h"

#include <cmath>
#include <numbers>

namespace ZGFilterMaths {

namespace {

ZGColorMatrix colorControls(double saturation, double brightness, double contrast)
{
    const double luma[3] = {kLumaRed, kLumaGreen, kLumaBlue};
    std::array<float, 9> weights{};
    for (int o = 0; o < 3; ++o) {
        for (int i = 0; i < 3; ++i)
            weights[o * 3 + i] = float(contrast * ((o == i ? saturation : 0.0) + (1.0 - saturation) * luma[i]));
    }
    // The bias makes contrast scale about 0.5. With contrast 2 and brightness 0 the bias is −0.5,
    // so grey 0.5 maps to 2 × 0.5 − 0.5 = 0.5.
    const float bias = float(contrast * brightness + 0.5 * (1.0 - contrast));
    return ZGColorMatrix::fromRows(weights, {bias, bias, bias});
}

ZGColorMatrix sepia(double intensity)
{
    static constexpr double tone[9] = {0.393, 0.769, 0.189, 0.349, 0.686, 0.168, 0.272, 0.534, 0.131};
    std::array<float, 9> weights{};
    for (int k = 0; k < 9; ++k)
        weights[k] = float((k % 4 == 0 ? 1.0 - intensity : 0.0) + intensity * tone[k]);
    return ZGColorMatrix::fromRows(weights, {});
}

ZGColorMatrix hue(double angle)
{
    // Rodrigues' rotation about the axis (1, 1, 1) / sqrt(3): grey stays grey, and
    // at angle 0 the weights are exactly the identity.
    const double c = std::cos(angle), s = std::sin(angle) / std::numbers::sqrt3;
    const double shared = (1.0 - c) / 3.0;
    static constexpr int cross[9] = {0, -1, 1, 1, 0, -1, -1, 1, 0};
    std::array<float, 9> weights{};
    for (int k = 0; k < 9; ++k)
        weights[k] = float((k % 4 == 0 ? c : 0.0) + shared + s * cross[k]);
    return ZGColorMatrix::fromRows(weights, {});
}

} // namespace

bool isCurve(const ZGImageFilter &filter)
{
    const ZGFilterKind kind = filter.kind();
    return kind == ZGFilterKind::ExposureAdjust || kind == ZGFilterKind::GammaAdjust
        || kind == ZGFilterKind::ColorPosterize;
}

std::function<float(float)> curve(const ZGImageFilter &filter)
{
    switch (filter.kind()) {
    case ZGFilterKind::ExposureAdjust: {
        const float ev = filter.value("inputEV");
        // At 0 EV the gain would be exactly 1, so the curve is left empty and the pass skips it.
        if (ev == 0.f || !std::isfinite(ev))
            return {};
        const float gain = float(std::exp2(double(ev)));
        // The value is decoded to linear light, scaled and re-encoded. For example, EV 1 on 0.5
        // gives linear ≈0.214, then ≈0.428, then ≈0.686 encoded.
        return [gain](float v) { return sRGBFromLinear(linearFromSRGB(v) * gain); };
    }
    case ZGFilterKind::GammaAdjust: {
        const float power = filter.value("inputPower");
        if (power == 1.f || !std::isfinite(power))
            return {};
        return [power](float v) { return std::pow(v, power); };
    }
    case ZGFilterKind::ColorPosterize: {
        const float levels = filter.value("inputLevels");
        // One level or none would divide by zero: such a filter leaves colours alone.
        if (!(levels >= 2.f))
            return {};
        // The level count is floored and capped at 65536. With 4 levels, steps is 3, so 0.4
        // becomes round(1.2) / 3 = 1/3.
        const float steps = std::floor(std::min(levels, 65536.f)) - 1.f;
        return [steps](float v) { return std::round(v * steps) / steps; };
    }
    default:
        return {};
    }
}

ZGColorMatrix matrix(const ZGImageFilter &filter)
{
    switch (filter.kind()) {
    case ZGFilterKind::ColorControls:
        return colorControls(filter.value("inputSaturation"), filter.value("inputBrightness"),
                             filter.value("inputContrast"));
    case ZGFilterKind::SepiaTone:
        return sepia(filter.value("inputIntensity"));
    case ZGFilterKind::HueAdjust:
        return hue(filter.value("inputAngle"));
    default:
        return ZGColorMatrix();
    }
}

float linearFromSRGB(float v)
{
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

float sRGBFromLinear(float v)
{
    return v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1.f / 2.4f) - 0.055f;
}

} // namespace ZGFilterMaths
