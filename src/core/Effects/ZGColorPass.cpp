#include "ZGColorPass.h"

#include <array>
#include <cstring>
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

#if defined(__GNUC__) && !defined(__clang__)
// The vector helpers are always inlined, so no AVX value ever crosses a call.
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

// Eight pixels at a time: channels as lanes of 32-bit numbers.
using Floats = float __attribute__((vector_size(32)));
using Ints = int __attribute__((vector_size(32)));
using Pixels = unsigned __attribute__((vector_size(32)));
constexpr int kLanes = 8;

// NaN reads as 0, so a broken value can never become an out-of-range byte.
[[gnu::always_inline]] inline Floats clamp01(Floats v)
{
    const Floats zero{}, one = zero + 1.f;
    v = v > zero ? v : zero;
    return v < one ? v : one;
}

[[gnu::always_inline]] inline void transform(const Rows &m, Floats &c0, Floats &c1, Floats &c2)
{
    const Floats n0 = m[0] * c0 + m[1] * c1 + m[2] * c2 + m[3];
    const Floats n1 = m[4] * c0 + m[5] * c1 + m[6] * c2 + m[7];
    const Floats n2 = m[8] * c0 + m[9] * c1 + m[10] * c2 + m[11];
    c0 = n0;
    c1 = n1;
    c2 = n2;
}

[[gnu::always_inline]] inline Floats channel(Pixels p, int shift)
{
    return __builtin_convertvector((Ints)((p >> shift) & 0xffu), Floats);
}

[[gnu::always_inline]] inline Floats lookUp(const float *curve, Floats v)
{
    const Ints index = __builtin_convertvector(clamp01(v) * float(kCurveSteps) + 0.5f, Ints);
    Floats out;
    for (int i = 0; i < kLanes; ++i)
        out[i] = curve[index[i]];
    return out;
}

[[gnu::always_inline]] inline Pixels toByte(Floats c, Floats alpha, int shift)
{
    return (Pixels)__builtin_convertvector(clamp01(c) * alpha + 0.5f, Ints) << shift;
}

// Bytes 0..2 are the colour channels in memory order and byte 3 is alpha, for
// both ARGB32 on little-endian machines and RGBA8888.
template <bool Glow, bool Before, bool Curve, bool After>
[[gnu::always_inline]] inline void runBlock(const Kernel &k, const uchar *src, const uchar *glow, uchar *dst)
{
    Pixels p;
    std::memcpy(&p, src, sizeof p);
    Floats c0 = channel(p, 0), c1 = channel(p, 8), c2 = channel(p, 16);
    const Floats alpha = channel(p, 24);
    if constexpr (Glow) {
        Pixels g;
        std::memcpy(&g, glow, sizeof g);
        c0 += k.glowIntensity * channel(g, 0);
        c1 += k.glowIntensity * channel(g, 8);
        c2 += k.glowIntensity * channel(g, 16);
    }
    // A transparent pixel divides by zero here; the clamps turn what follows into
    // 0, and 0 x alpha keeps it transparent black.
    const Floats inverse = 1.f / alpha;
    c0 *= inverse;
    c1 *= inverse;
    c2 *= inverse;
    if constexpr (Before)
        transform(k.before, c0, c1, c2);
    // The curve's input is clamped; so is the "after" transform's, so that a
    // chain without a curve gives the same colours as one with a flat curve.
    if constexpr (Curve) {
        c0 = lookUp(k.curve, c0);
        c1 = lookUp(k.curve, c1);
        c2 = lookUp(k.curve, c2);
    } else if constexpr (Before && After) {
        c0 = clamp01(c0);
        c1 = clamp01(c1);
        c2 = clamp01(c2);
    }
    if constexpr (After)
        transform(k.after, c0, c1, c2);
    const Pixels out = toByte(c0, alpha, 0) | toByte(c1, alpha, 8) | toByte(c2, alpha, 16) | (p & 0xff000000u);
    std::memcpy(dst, &out, sizeof out);
}

// The last pixels of a row go through the same arithmetic, padded to a block.
template <bool Glow, bool Before, bool Curve, bool After>
[[gnu::always_inline]] inline void runRowBody(const Kernel &k, const uchar *src, const uchar *glow, uchar *dst, int width)
{
    int x = 0;
    for (; x + kLanes <= width; x += kLanes)
        runBlock<Glow, Before, Curve, After>(k, src + x * 4, Glow ? glow + x * 4 : nullptr, dst + x * 4);
    const int rest = width - x;
    if (rest > 0) {
        uchar in[kLanes * 4] = {}, shine[kLanes * 4] = {}, out[kLanes * 4];
        std::memcpy(in, src + x * 4, rest * 4);
        if constexpr (Glow)
            std::memcpy(shine, glow + x * 4, rest * 4);
        runBlock<Glow, Before, Curve, After>(k, in, shine, out);
        std::memcpy(dst + x * 4, out, rest * 4);
    }
}

template <bool Glow, bool Before, bool Curve, bool After>
void runRow(const Kernel &k, const uchar *src, const uchar *glow, uchar *dst, int width)
{
    runRowBody<Glow, Before, Curve, After>(k, src, glow, dst, width);
}

#if defined(__x86_64__) || defined(__i386__)
// The same row compiled for AVX2: eight lanes per instruction instead of four.
template <bool Glow, bool Before, bool Curve, bool After>
[[gnu::target("avx2,fma")]] void runRowAvx2(const Kernel &k, const uchar *src, const uchar *glow, uchar *dst, int width)
{
    runRowBody<Glow, Before, Curve, After>(k, src, glow, dst, width);
}
#endif

template <std::size_t... I>
constexpr std::array<RowFunction, sizeof...(I)> makeRowFunctions(std::index_sequence<I...>)
{
    return {&runRow<(I & 8) != 0, (I & 4) != 0, (I & 2) != 0, (I & 1) != 0>...};
}

#if defined(__x86_64__) || defined(__i386__)
template <std::size_t... I>
constexpr std::array<RowFunction, sizeof...(I)> makeAvx2RowFunctions(std::index_sequence<I...>)
{
    return {&runRowAvx2<(I & 8) != 0, (I & 4) != 0, (I & 2) != 0, (I & 1) != 0>...};
}
#endif

RowFunction rowFunction(int variant)
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    static constexpr auto fast = makeAvx2RowFunctions(std::make_index_sequence<16>{});
    if (avx2)
        return fast[variant];
#endif
    static constexpr auto portable = makeRowFunctions(std::make_index_sequence<16>{});
    return portable[variant];
}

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
                v = step(v > 0.f ? (v < 1.f ? v : 1.f) : 0.f);
            curve[i] = v;
        }
        kernel.curve = curve.data();
    }
    const bool glow = !m_glow.isNull() && m_glow.size() == source.size() && m_glow.format() == source.format();
    const RowFunction row = rowFunction((glow ? 8 : 0) | (!m_before.isIdentity() ? 4 : 0)
                                          | (kernel.curve ? 2 : 0) | (!m_after.isIdentity() ? 1 : 0));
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
