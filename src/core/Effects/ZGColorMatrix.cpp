/*
 * Builds affine RGB transforms from effect-file matrices or raw rows and composes them, summing in
 * double before rounding back to float.
 */
#include "ZGColorMatrix.h"

std::optional<ZGColorMatrix> ZGColorMatrix::fromEffectMatrix(const QList<float> &m)
{
    if (m.size() < 20)
        return std::nullopt;
    // Offsets m4, m9 and m14 are in byte units, so dividing by 255 puts them on the 0 ... 1 scale;
    // 255 becomes 1.
    return fromRows({m[0], m[1], m[2], m[5], m[6], m[7], m[10], m[11], m[12]},
                    {float(double(m[4]) / 255.0), float(double(m[9]) / 255.0), float(double(m[14]) / 255.0)});
}

ZGColorMatrix ZGColorMatrix::fromRows(const std::array<float, 9> &weights, const std::array<float, 3> &bias)
{
    ZGColorMatrix matrix;
    matrix.m_weights = weights;
    matrix.m_bias = bias;
    return matrix;
}

ZGColorMatrix ZGColorMatrix::then(const ZGColorMatrix &next) const
{
    ZGColorMatrix result;
    for (int o = 0; o < 3; ++o) {
        double b = next.m_bias[o];
        for (int k = 0; k < 3; ++k) {
            double w = 0.0;
            for (int i = 0; i < 3; ++i)
                w += double(next.weight(o, i)) * double(weight(i, k));
            result.m_weights[o * 3 + k] = float(w);
            // The composed bias is next's weights applied to this bias, plus next's own: next(W x
            // + b) = (N W) x + (N b + c).
            b += double(next.weight(o, k)) * double(m_bias[k]);
        }
        result.m_bias[o] = float(b);
    }
    return result;
}

bool ZGColorMatrix::isIdentity() const
{
    return *this == ZGColorMatrix();
}
