#pragma once

#include <QString>
#include <array>
#include <optional>

// The image filters an effect can run after its colour matrix, plus the three
// adjustment filters, each known by its name ("CIBloom", "CIExposureAdjust", ...).
enum class ZGFilterKind { Bloom, ExposureAdjust, ColorControls, GammaAdjust, SepiaTone, ColorPosterize, HueAdjust };

// One image filter and its numeric inputs, as a plain value: copying it copies
// its settings, so a render can hold its own copy while the original changes.
class ZGImageFilter
{
public:
    // A filter of the kind with the default value of every input.
    explicit ZGImageFilter(ZGFilterKind kind);

    // The filter with that name, at its defaults; none for an unknown name.
    static std::optional<ZGImageFilter> filterWithName(const QString &name);

    [[nodiscard]] ZGFilterKind kind() const { return m_kind; }
    [[nodiscard]] QString name() const;

    // Inputs by key ("inputEV", "inputSaturation", "inputRadius", ...). A key the
    // filter does not have reads as 0 and is not stored (setValue answers false).
    [[nodiscard]] float value(const char *key) const;
    bool setValue(const char *key, float value);

    bool operator==(const ZGImageFilter &other) const = default;

private:
    ZGFilterKind m_kind;
    std::array<float, 3> m_values{};
};
