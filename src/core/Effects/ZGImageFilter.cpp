/*
 * Holds each filter kind's name, up to three input keys and their defaults in one table, and looks
 * rows up by kind or by name. A filter keeps only its kind and a three-slot value array. The
 * constructor copies the row's defaults into that array. value and setValue find a key's slot by
 * comparing strings against the row's keys.
 */
#include "ZGImageFilter.h"

#include <cstring>

namespace {

// One row per kind: keys[i] and defaults[i] share slot i, and a null key marks an unused slot.
struct FilterInfo
{
    ZGFilterKind kind;
    const char *name;
    std::array<const char *, 3> keys;
    std::array<float, 3> defaults;
};

// Inputs of each filter in storage order, with their defaults.
constexpr FilterInfo kFilters[] = {
    {ZGFilterKind::Bloom, "CIBloom", {"inputRadius", "inputIntensity", nullptr}, {10.f, 0.5f, 0.f}},
    {ZGFilterKind::ExposureAdjust, "CIExposureAdjust", {"inputEV", nullptr, nullptr}, {0.f, 0.f, 0.f}},
    {ZGFilterKind::ColorControls, "CIColorControls", {"inputSaturation", "inputBrightness", "inputContrast"}, {1.f, 0.f, 1.f}},
    {ZGFilterKind::GammaAdjust, "CIGammaAdjust", {"inputPower", nullptr, nullptr}, {1.f, 0.f, 0.f}},
    {ZGFilterKind::SepiaTone, "CISepiaTone", {"inputIntensity", nullptr, nullptr}, {1.f, 0.f, 0.f}},
    {ZGFilterKind::ColorPosterize, "CIColorPosterize", {"inputLevels", nullptr, nullptr}, {6.f, 0.f, 0.f}},
    {ZGFilterKind::HueAdjust, "CIHueAdjust", {"inputAngle", nullptr, nullptr}, {0.f, 0.f, 0.f}},
};

const FilterInfo &infoFor(ZGFilterKind kind)
{
    for (const FilterInfo &info : kFilters) {
        if (info.kind == kind)
            return info;
    }
    // A kind with no row falls back to the first row.
    return kFilters[0];
}

int slotOf(ZGFilterKind kind, const char *key)
{
    const FilterInfo &info = infoFor(kind);
    for (int i = 0; i < 3; ++i) {
        // A null key never matches, and neither does an unused slot; for ColorControls,
        // "inputContrast" gives slot 2.
        if (key && info.keys[i] && std::strcmp(info.keys[i], key) == 0)
            return i;
    }
    return -1;
}

} // namespace

ZGImageFilter::ZGImageFilter(ZGFilterKind kind)
    : m_kind(kind), m_values(infoFor(kind).defaults)
{
}

std::optional<ZGImageFilter> ZGImageFilter::filterWithName(const QString &name)
{
    for (const FilterInfo &info : kFilters) {
        if (name == QLatin1String(info.name))
            return ZGImageFilter(info.kind);
    }
    return std::nullopt;
}

QString ZGImageFilter::name() const
{
    return QLatin1String(infoFor(m_kind).name);
}

float ZGImageFilter::value(const char *key) const
{
    const int slot = slotOf(m_kind, key);
    // An unknown key reads 0, not some default.
    return slot < 0 ? 0.f : m_values[slot];
}

bool ZGImageFilter::setValue(const char *key, float value)
{
    const int slot = slotOf(m_kind, key);
    if (slot < 0)
        return false;
    m_values[slot] = value;
    return true;
}
