#include "ZGGaussianBlur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// The largest deviation blurred; beyond it the glow is a flat wash anyway.
constexpr float kMaxSigma = 200.f;
// Deviations up to this many pixels are blurred at full size; beyond, the picture
// is scaled down by deviation / kSigmaPerDownscale, at most kMaxDownscale times.
constexpr float kSigmaPerDownscale = 3.f;
constexpr int kMaxDownscale = 8;

// Radii of three box blurs whose sum approximates a Gaussian of deviation sigma.
std::array<int, 3> boxRadii(float sigma)
{
    const double s = sigma;
    const double ideal = std::sqrt(12.0 * s * s / 3.0 + 1.0);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double m = (12.0 * s * s - 3.0 * lower * lower - 12.0 * lower - 9.0) / (-4.0 * lower - 4.0);
    const int lowerCount = int(std::lround(m));
    std::array<int, 3> radii{};
    for (int i = 0; i < 3; ++i)
        radii[i] = ((i < lowerCount ? lower : upper) - 1) / 2;
    return radii;
}

// One box blur along a line of count pixels, step bytes apart, from in to out.
void boxLine(const uchar *in, uchar *out, int count, qsizetype step, int radius)
{
    const int span = 2 * radius + 1;
    // Dividing by the span as a multiplication: sum x scale / 2^24.
    const quint64 scale = ((quint64(1) << 24) + quint64(span / 2)) / quint64(span);
    const auto at = [&](int i) { return in + qsizetype(std::clamp(i, 0, count - 1)) * step; };
    std::array<int, 4> sum{};
    for (int i = -radius; i <= radius; ++i) {
        const uchar *p = at(i);
        for (int c = 0; c < 4; ++c)
            sum[c] += p[c];
    }
    for (int i = 0; i < count; ++i) {
        uchar *o = out + qsizetype(i) * step;
        for (int c = 0; c < 4; ++c)
            o[c] = uchar((quint64(sum[c]) * scale + (quint64(1) << 23)) >> 24);
        const uchar *add = at(i + radius + 1);
        const uchar *drop = at(i - radius);
        for (int c = 0; c < 4; ++c)
            sum[c] += add[c] - drop[c];
    }
}

void blurRows(const QImage &in, QImage &out, int radius, ZGRenderThreads threads)
{
    uchar *bits = out.bits();
    const qsizetype stride = out.bytesPerLine();
    ZGForEachBand(in.height(), 8, threads, [&](int begin, int end) {
        for (int y = begin; y < end; ++y)
            boxLine(in.constScanLine(y), bits + y * stride, in.width(), 4, radius);
    });
}

void blurColumns(const QImage &in, QImage &out, int radius, ZGRenderThreads threads)
{
    uchar *bits = out.bits();
    const qsizetype stride = out.bytesPerLine();
    const uchar *source = in.constBits();
    ZGForEachBand(in.width(), 8, threads, [&](int begin, int end) {
        for (int x = begin; x < end; ++x)
            boxLine(source + x * 4, bits + x * 4, in.height(), stride, radius);
    });
}

} // namespace

QImage ZGGaussianBlur(const QImage &image, float sigma, ZGRenderThreads threads)
{
    if (!(sigma >= 0.5f) || image.isNull())
        return image;
    sigma = std::min(sigma, kMaxSigma);
    // A wide blur keeps no fine detail: it is made on a smaller copy and scaled back.
    const int factor = std::clamp(int(sigma / kSigmaPerDownscale), 1, kMaxDownscale);
    QImage a = factor == 1 ? image.copy()
                           : image.scaled(std::max(1, image.width() / factor), std::max(1, image.height() / factor),
                                          Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage b(a.size(), a.format());
    if (a.isNull() || b.isNull())
        return image;
    for (const int radius : boxRadii(sigma * float(a.width()) / float(image.width()))) {
        blurRows(a, b, radius, threads);
        blurColumns(b, a, radius, threads);
    }
    if (factor == 1)
        return a;
    const QImage full = a.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return full.isNull() ? image : full.convertToFormat(image.format());
}
