#include "ZGColorPass.h"

#include <array>
#include <utility>

namespace {

// The tone curve is sampled at this many steps over 0...1 (plus the end point).
constexpr int kCurveSteps = 4096;

// Weights and bias of a transform in the picture's byte order, one row per
// output channel: w0 w1 w2 bias.
using Rows = std::array<float, 12>;

struct Kernel
{
    Rows before{};
    Rows after{};
    const float *curve = nullptr;
    float glowIntensity = 0.f;
};

using RowFunction = void (*)(const Kernel &, const uchar *, const uchar *, uchar *, int);

// NaN reads as 0, so a broken value can never become an out-of-range byte.
inline float clamp01(float v)
{
    return v > 0.f ? (v < 1.f ? v : 1.f) : 0.f;
}

const std::array<float, 256> kInverseAlpha = [] {
    std::array<float, 256> table{};
    for (int a = 1; a < 256; ++a)
        table[a] = 1.f / float(a);
    return table;
}();

inline void transform(const Rows &m, float &c0, float &c1, float &c2)
{
    const float n0 = m[0] * c0 + m[1] * c1 + m[2] * c2 + m[3];
    const float n1 = m[4] * c0 + m[5] * c1 + m[6] * c2 + m[7];
    const float n2 = m[8] * c0 + m[9] * c1 + m[10] * c2 + m[11];
    c0 = n0;
    c1 = n1;
    c2 = n2;
}

template <bool Glow, bool Before, bool Curve, bool After>
void runRow(const Kernel &k, const uchar *src, const uchar *glow, uchar *dst, int width)
{
    for (int x = 0; x < width; ++x, src += 4, dst += 4) {
        const int alpha = src[3];
        if (alpha == 0) {
            dst[0] = dst[1] = dst[2] = dst[3] = 0;
            if constexpr (Glow)
                glow += 4;
            continue;
        }
        float c0 = float(src[0]), c1 = float(src[1]), c2 = float(src[2]);
        if constexpr (Glow) {
            c0 += k.glowIntensity * float(glow[0]);
            c1 += k.glowIntensity * float(glow[1]);
            c2 += k.glowIntensity * float(glow[2]);
            glow += 4;
        }
        const float inverse = kInverseAlpha[alpha];
        c0 *= inverse;
        c1 *= inverse;
        c2 *= inverse;
        if constexpr (Before)
            transform(k.before, c0, c1, c2);
        // The curve's input is clamped; so is the "after" transform's, so that a
        // chain without a curve gives the same colours as one with a flat curve.
        if constexpr (Curve) {
            c0 = k.curve[int(clamp01(c0) * float(kCurveSteps) + 0.5f)];
            c1 = k.curve[int(clamp01(c1) * float(kCurveSteps) + 0.5f)];
            c2 = k.curve[int(clamp01(c2) * float(kCurveSteps) + 0.5f)];
        } else if constexpr (Before && After) {
            c0 = clamp01(c0);
            c1 = clamp01(c1);
            c2 = clamp01(c2);
        }
        if constexpr (After)
            transform(k.after, c0, c1, c2);
        const float a = float(alpha);
        dst[0] = uchar(int(clamp01(c0) * a + 0.5f));
        dst[1] = uchar(int(clamp01(c1) * a + 0.5f));
        dst[2] = uchar(int(clamp01(c2) * a + 0.5f));
        dst[3] = uchar(alpha);
    }
}

template <std::size_t... I>
constexpr std::array<RowFunction, sizeof...(I)> makeRowFunctions(std::index_sequence<I...>)
{
    return {&runRow<(I & 8) != 0, (I & 4) != 0, (I & 2) != 0, (I & 1) != 0>...};
}

constexpr auto kRowFunctions = makeRowFunctions(std::make_index_sequence<16>{});

// ARGB32 lies in memory as B, G, R, A on little-endian machines: the transform's
// channels are then mirrored.
Rows rowsInByteOrder(const ZGColorMatrix &m, bool reversed)
{
    Rows rows{};
    for (int o = 0; o < 3; ++o) {
        const int ro = reversed ? 2 - o : o;
        for (int i = 0; i < 3; ++i)
            rows[o * 4 + i] = m.weight(ro, reversed ? 2 - i : i);
        rows[o * 4 + 3] = m.bias(ro);
    }
    return rows;
}

} // namespace

void ZGColorPass::setGlow(const QImage &glow, float intensity)
{
    m_glow = glow;
    m_glowIntensity = intensity;
}

void ZGColorPass::run(const QImage &source, QImage &target, ZGRenderThreads threads) const
{
    const bool reversed = source.format() == QImage::Format_ARGB32_Premultiplied
        && QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    Kernel kernel;
    kernel.before = rowsInByteOrder(m_before, reversed);
    kernel.after = rowsInByteOrder(m_after, reversed);
    kernel.glowIntensity = m_glowIntensity;
    std::vector<float> curve;
    if (!m_curves.empty()) {
        curve.resize(kCurveSteps + 1);
        for (int i = 0; i <= kCurveSteps; ++i) {
            float v = float(i) / float(kCurveSteps);
            for (const Curve &step : m_curves)
                v = step(clamp01(v));
            curve[i] = v;
        }
        kernel.curve = curve.data();
    }
    const bool glow = !m_glow.isNull() && m_glow.size() == source.size() && m_glow.format() == source.format();
    const RowFunction row = kRowFunctions[(glow ? 8 : 0) | (!m_before.isIdentity() ? 4 : 0)
                                          | (kernel.curve ? 2 : 0) | (!m_after.isIdentity() ? 1 : 0)];
    const int width = source.width();
    // Reads go through the const picture, so a shared source is never detached.
    const QImage &glowImage = m_glow;
    uchar *targetBits = target.bits();
    const qsizetype targetStride = target.bytesPerLine();
    ZGForEachBand(source.height(), std::max(1, 16384 / std::max(1, width)), threads, [&](int begin, int end) {
        for (int y = begin; y < end; ++y)
            row(kernel, source.constScanLine(y), glow ? glowImage.constScanLine(y) : nullptr,
                targetBits + y * targetStride, width);
    });
}
