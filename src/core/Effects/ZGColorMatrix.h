#pragma once

#include <QList>
#include <array>
#include <optional>

// An affine colour transform on red, green and blue in 0...1: each output channel
// is a weighted sum of the three source channels plus a bias. Alpha is never
// touched. It is the colour matrix of an effect and the common form the
// adjustments are fused into.
class ZGColorMatrix
{
public:
    // The identity: every colour maps to itself.
    ZGColorMatrix() = default;

    // The effect file's 4 x 5 matrix, row after row (R m0..m4, G m5..m9, B m10..m14,
    // A m15..m19): red' = m0 red + m1 green + m2 blue + m4 / 255, likewise green and
    // blue. The alpha weights m3, m8, m13 and the alpha row are ignored: alpha passes
    // through. None when the list holds fewer than 20 numbers.
    static std::optional<ZGColorMatrix> fromEffectMatrix(const QList<float> &m);

    // A transform from its weights (row-major, out x in) and bias.
    static ZGColorMatrix fromRows(const std::array<float, 9> &weights, const std::array<float, 3> &bias);

    // The transform that applies this one, then next.
    [[nodiscard]] ZGColorMatrix then(const ZGColorMatrix &next) const;

    [[nodiscard]] bool isIdentity() const;
    [[nodiscard]] float weight(int out, int in) const { return m_weights[out * 3 + in]; }
    [[nodiscard]] float bias(int out) const { return m_bias[out]; }

    bool operator==(const ZGColorMatrix &other) const = default;

private:
    std::array<float, 9> m_weights{1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f};
    std::array<float, 3> m_bias{};
};
