/*
 * Turns the alpha of painted pixels into a blurred, tinted shadow. The alpha is copied into a byte
 * buffer padded by the blur's extent on every side, blurred by three separable box passes, then
 * tinted. ZGPaintedBounds lets a caller shrink the copied area to what was actually painted.
 */
#include "ZGDropShadow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr int kPasses = 3;

// Widths of three box blurs whose sum approximates a Gaussian of this deviation.
std::array<int, kPasses> boxRadii(qreal blur)
{
    // A blur of 0, a negative one or NaN fails the negated test below. It then gives zero radii,
    // which boxBlur skips, and an extent of 0.
    std::array<int, kPasses> radii{0, 0, 0};
    const double sigma = blur / 2.0;
    if (!(sigma > 0))
        return radii;
    // Picks the odd box widths lower and lower + 2, and how many passes use the lower one. For
    // blur 4: sigma is 2, sqrt(17) floors to 4, made odd gives 3, and upper is 5. Ideal is -24 /
    // -16 = 1.5, rounded to 2, so the radii are 1, 1 and 2 and the extent is 4.
    int lower = int(std::floor(std::sqrt(12.0 * sigma * sigma / kPasses + 1.0)));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double ideal = (12.0 * sigma * sigma - kPasses * lower * lower - 4.0 * kPasses * lower - 3.0 * kPasses)
                         / (-4.0 * lower - 4.0);
    const int lowerCount = int(std::lround(ideal));
    for (int i = 0; i < kPasses; ++i)
        radii[size_t(i)] = ((i < lowerCount ? lower : upper) - 1) / 2;
    return radii;
}

// One box pass over count values spaced stride apart; values outside are 0.
void boxLine(const quint8 *in, quint8 *out, int count, int stride, int radius)
{
    const int width = 2 * radius + 1;
    int sum = 0;
    for (int i = 0; i < std::min(radius, count); ++i)
        sum += in[i * stride];
    for (int i = 0; i < count; ++i) {
        if (i + radius < count)
            sum += in[(i + radius) * stride];
        if (i - radius - 1 >= 0)
            sum -= in[(i - radius - 1) * stride];
        // Divides by the full width even at the edges, where outside values count as 0: radius 1
        // over 0, 255, 0 gives 85, 85, 85.
        out[i * stride] = quint8((sum + width / 2) / width);
    }
}

void boxBlur(std::vector<quint8> &alpha, int width, int height, int radius)
{
    if (radius <= 0)
        return;
    std::vector<quint8> scratch(alpha.size());
    for (int y = 0; y < height; ++y)
        boxLine(alpha.data() + size_t(y) * width, scratch.data() + size_t(y) * width, width, 1, radius);
    for (int x = 0; x < width; ++x)
        boxLine(scratch.data() + x, alpha.data() + x, height, width, radius);
}

} // namespace

int ZGShadowBlurExtent(qreal blur)
{
    const std::array<int, kPasses> radii = boxRadii(blur);
    return radii[0] + radii[1] + radii[2];
}

QRect ZGPaintedBounds(const QImage &image)
{
    int left = image.width();
    int right = -1;
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        int first = 0;
        while (first < image.width() && qAlpha(row[first]) == 0)
            ++first;
        if (first == image.width())
            continue;
        int last = image.width() - 1;
        // Cannot run past the row start, because row[first] is already known to be
        // non-transparent.
        while (qAlpha(row[last]) == 0)
            --last;
        left = std::min(left, first);
        right = std::max(right, last);
        if (top < 0)
            top = y;
        bottom = y;
    }
    if (top < 0)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QImage ZGMakeShadowImage(const QImage &content, const QRect &area, qreal blur, const QColor &color)
{
    if (area.isEmpty())
        return {};
    const int extent = ZGShadowBlurExtent(blur);
    const int width = area.width() + 2 * extent;
    const int height = area.height() + 2 * extent;
    QImage shadow(width, height, QImage::Format_ARGB32_Premultiplied);
    if (shadow.isNull())
        return {};

    std::vector<quint8> alpha(size_t(width) * height, 0);
    const QRect source = area.intersected(content.rect());
    for (int y = source.top(); y <= source.bottom(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(content.constScanLine(y));
        // Positioned so that out[x], indexed by content's own x, lands at column x - area.left() +
        // extent. This leaves extent blank columns and rows around the copied pixels for the blur
        // to spread into.
        quint8 *out = alpha.data() + size_t(y - area.top() + extent) * width + (extent - area.left());
        for (int x = source.left(); x <= source.right(); ++x)
            out[x] = quint8(qAlpha(row[x]));
    }
    for (const int radius : boxRadii(blur))
        boxBlur(alpha, width, height, radius);

    const QRgb tint = color.rgba();
    for (int y = 0; y < height; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(shadow.scanLine(y));
        const quint8 *in = alpha.data() + size_t(y) * width;
        for (int x = 0; x < width; ++x)
            row[x] = qPremultiply(qRgba(qRed(tint), qGreen(tint), qBlue(tint), qAlpha(tint) * in[x] / 255));
    }
    return shadow;
}
