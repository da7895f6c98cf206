#include "ZGDitheredRemap.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Levels of a channel, squared and summed over the three: an error under quietError
// is too small to see, one over wildError too large to spread whole.
constexpr float quietError = 2.0f;
constexpr float wildError = 4064.0f;
// The share of the carried error a pixel on a flat area takes: less than all of it
// keeps small errors from adding up, and less than this lets a smooth gradient show
// bands.
constexpr float flatShare = 15.0f / 16.0f;
// The least share in fine texture (of 255).
constexpr float textureShare = 85.0f;
// How fast the share falls with an edge's contrast: to none at half the range.
constexpr float edgeFalloff = 2.0f;
// A dithered colour may go this far past a channel's range, so that clamping one
// channel leaves no undithered bands in the others.
constexpr float overshoot = 25.5f;

// How much of the spread error a channel at value may take before it leaves its range
// by more than the overshoot.
float shareWithinRange(float value, float error)
{
    if (value + error > 255.0f + overshoot)
        return (255.0f + overshoot - value) / error;
    if (value + error < -overshoot)
        return (-overshoot - value) / error;
    return 1.0f;
}

// The share of the carried error the pixel at (x, y) takes, from how its colour bends
// against its neighbours' across and down: little on an edge (a bend one way) and in
// texture (bends both ways), all of flatShare on a flat area or a smooth gradient.
float shareAt(const uchar *rgba, int width, int height, int x, int y)
{
    const uchar *c = rgba + 4 * (qsizetype(y) * width + x);
    const uchar *left = x > 0 ? c - 4 : c, *right = x + 1 < width ? c + 4 : c;
    const uchar *up = y > 0 ? c - 4 * qsizetype(width) : c, *down = y + 1 < height ? c + 4 * qsizetype(width) : c;
    int across = 0, along = 0;
    for (int k = 0; k < 3; ++k) {
        across = std::max(across, std::abs(left[k] + right[k] - 2 * c[k]));
        along = std::max(along, std::abs(up[k] + down[k] - 2 * c[k]));
    }
    const float h = across / 255.0f, v = along / 255.0f, edge = std::max(h, v);
    float flatness = 1.0f - std::max(edge - std::abs(h - v) * 0.5f, std::min(h, v));
    flatness *= flatness;
    flatness *= flatness;
    const float texture = std::min(1.0f, (textureShare + flatness * (255.0f - textureShare)) / 255.0f);
    return flatShare * std::max(0.0f, std::min(texture, 1.0f - edgeFalloff * edge));
}

} // namespace

ZGDitheredRemap::ZGDitheredRemap(const QList<QRgb> &palette, int transparentIndex)
    : m_nearest(ZGNearestColour::coloursOf(palette, transparentIndex))
    , m_palette(palette)
    , m_transparentIndex(transparentIndex)
{
}

void ZGDitheredRemap::remap(const uchar *rgba, const uchar *background, int width, int height, int top, int bottom,
                            uchar *indices) const
{
    top = std::max(top, 0);
    bottom = std::min(bottom, height);
    if (width < 1 || bottom <= top)
        return;
    // Three channels a pixel, with a pixel to spare at either end.
    const size_t span = size_t(width + 2) * 3;
    std::vector<float> errors(2 * span, 0.0f);
    float *thisRow = errors.data(), *nextRow = errors.data() + span;
    const bool canShowScreen = background && m_transparentIndex >= 0;
    const uchar clear = uchar(std::max(m_transparentIndex, 0));
    int guess = -1;
    for (int y = top; y < bottom; ++y) {
        std::fill(nextRow, nextRow + span, 0.0f);
        const bool rightwards = (y - top) % 2 == 0;
        const int step = rightwards ? 1 : -1;
        for (int k = 0; k < width; ++k) {
            const int x = rightwards ? k : width - 1 - k;
            const qsizetype at = qsizetype(y) * width + x;
            const uchar *pixel = rgba + 4 * at;
            if (pixel[3] == 0 || m_nearest.isEmpty()) {
                indices[at] = clear;
                continue;
            }
            const float *carried = thisRow + 3 * (x + 1);
            float red = pixel[0], green = pixel[1], blue = pixel[2];
            if (ZGNearestColour::distance(carried[0], carried[1], carried[2]) >= quietError) {
                const float level = shareAt(rgba, width, height, x, y);
                const float sr = carried[0] * level, sg = carried[1] * level, sb = carried[2] * level;
                float share = std::min({shareWithinRange(red, sr), shareWithinRange(green, sg),
                                        shareWithinRange(blue, sb)});
                if (ZGNearestColour::distance(sr, sg, sb) > wildError)
                    share *= 0.8f;
                red += sr * share;
                green += sg * share;
                blue += sb * share;
            }
            const ZGNearestColour::Found found = m_nearest.nearest(red, green, blue, guess);
            guess = found.position;
            const QRgb chosen = m_palette[found.index];
            float shownRed = float(qRed(chosen)), shownGreen = float(qGreen(chosen)), shownBlue = float(qBlue(chosen));
            indices[at] = uchar(found.index);
            // The screen beneath shows through where it is at least as near the colour
            // wanted as the palette's nearest.
            const uchar *beneath = canShowScreen ? background + 4 * at : nullptr;
            if (beneath && beneath[3] == 255
                && ZGNearestColour::distance(beneath[0] - red, beneath[1] - green, beneath[2] - blue) <= found.distance) {
                indices[at] = clear;
                shownRed = beneath[0];
                shownGreen = beneath[1];
                shownBlue = beneath[2];
            }
            float er = red - shownRed, eg = green - shownGreen, eb = blue - shownBlue;
            if (ZGNearestColour::distance(er, eg, eb) > wildError) {
                er *= 0.75f;
                eg *= 0.75f;
                eb *= 0.75f;
            }
            const auto spread = [&](float *cell, float weight) {
                cell[0] += er * weight;
                cell[1] += eg * weight;
                cell[2] += eb * weight;
            };
            const int ahead = 3 * (x + 1 + step), here = 3 * (x + 1), behind = 3 * (x + 1 - step);
            spread(thisRow + ahead, 7.0f / 16.0f);
            spread(nextRow + ahead, 1.0f / 16.0f);
            spread(nextRow + here, 5.0f / 16.0f);
            spread(nextRow + behind, 3.0f / 16.0f);
        }
        std::swap(thisRow, nextRow);
    }
}
