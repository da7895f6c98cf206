/*
 * Groups a frame's opaque pixels by the top six bits of each channel into bins. The constructor
 * keeps each bin's float mean colour and weight, and optionally rewrites the pixels to their bin's
 * rounded mean. refine then runs rounds of palette averaging over those means rather than over
 * every pixel. A thread-local table maps a bin index to this frame's slot; it is cleared again
 * before the constructor returns.
 */
#include "ZGColourBins.h"

#include "ZGNearestColour.h"

#include <algorithm>
#include <cstring>

namespace {

// 64 levels a channel, giving 2^18 possible bins.
constexpr int binBits = 6;
constexpr int binShift = 8 - binBits;

// Wide enough for every pixel of a large canvas at the greatest weight.
struct ZGBinSums
{
    quint64 red = 0;
    quint64 green = 0;
    quint64 blue = 0;
    quint64 weight = 0;
};

inline quint32 binOf(const uchar *pixel)
{
    // Red takes the top six bits, then green, then blue. For example, (200, 100, 50) gives 50, 25
    // and 12, which make bin 50·4096 + 25·64 + 12 = 206412.
    return quint32(pixel[0] >> binShift) << (2 * binBits) | quint32(pixel[1] >> binShift) << binBits
           | quint32(pixel[2] >> binShift);
}

} // namespace

ZGColourBins::ZGColourBins(const QByteArray &rgba, const QByteArray &weights, Use use)
{
    // Which of this frame's bins each colour bin is, plus one (0: not met yet). Kept per
    // thread, a megabyte, as frames are binned one after another on each of the pool's
    // threads; the sums themselves are the frame's own.
    thread_local std::vector<quint32> slotOf(size_t(1) << (3 * binBits), 0);
    std::vector<ZGBinSums> sums;
    std::vector<quint32> used;
    // Weights apply only with exactly one byte per pixel; any other length counts every pixel as
    // 1.
    const bool weighted = weights.size() * 4 == rgba.size();
    const auto *in = reinterpret_cast<const uchar *>(rgba.constData());
    for (qsizetype i = 0; i < rgba.size(); i += 4) {
        if (!in[i + 3])
            continue;
        quint32 &slot = slotOf[binOf(in + i)];
        if (!slot) {
            used.push_back(binOf(in + i));
            sums.emplace_back();
            slot = quint32(sums.size());
        }
        ZGBinSums &bin = sums[slot - 1];
        // A weight byte of 0 still counts as 1, so every opaque pixel adds to its bin.
        const quint64 weight = weighted ? std::max(1, int(uchar(weights[i / 4]))) : 1;
        bin.red += in[i] * weight;
        bin.green += in[i + 1] * weight;
        bin.blue += in[i + 2] * weight;
        bin.weight += weight;
    }
    m_means.reserve(sums.size());
    for (ZGBinSums &bin : sums) {
        // The float means are kept for refine. For example, a red sum of 301 at weight 2 gives a
        // mean of 150.5 there, and a rounded 151 for the pixels below.
        const float weight = float(bin.weight);
        m_means.push_back({bin.red / weight, bin.green / weight, bin.blue / weight, weight});
        // The rounded mean stands in the sums for the copy below.
        bin.red = (bin.red + bin.weight / 2) / bin.weight;
        bin.green = (bin.green + bin.weight / 2) / bin.weight;
        bin.blue = (bin.blue + bin.weight / 2) / bin.weight;
    }
    // With 256 bins or fewer, the pixels are kept unchanged. With Use::MeansOnly, m_pixels stays
    // empty.
    if (use == Use::Pixels && sums.size() <= 256) {
        m_pixels = rgba;
    } else if (use == Use::Pixels) {
        m_pixels.resize(rgba.size());
        auto *out = reinterpret_cast<uchar *>(m_pixels.data());
        for (qsizetype i = 0; i < rgba.size(); i += 4) {
            if (!in[i + 3]) {
                std::memcpy(out + i, in + i, 4);
                continue;
            }
            const ZGBinSums &bin = sums[slotOf[binOf(in + i)] - 1];
            out[i] = uchar(bin.red);
            out[i + 1] = uchar(bin.green);
            out[i + 2] = uchar(bin.blue);
            out[i + 3] = in[i + 3];
        }
    }
    // Zeroing only the slots this frame touched leaves the table all zero for the next frame on
    // this thread.
    for (const quint32 index : used)
        slotOf[index] = 0;
}

void ZGColourBins::refine(QList<QRgb> &palette, const QList<bool> &fixed, int rounds) const
{
    std::vector<ZGNearestColour::Colour> colours = ZGNearestColour::coloursOf(palette);
    if (colours.empty())
        return;
    for (int round = 0; round < rounds; ++round) {
        const ZGNearestColour nearest(colours);
        // Each round assigns every bin's mean to its nearest current colour, weighted, then moves
        // each colour to the mean of what it won.
        std::vector<Mean> totals(colours.size(), Mean{0, 0, 0, 0});
        for (const Mean &bin : m_means) {
            Mean &total = totals[size_t(nearest.nearest(bin.red, bin.green, bin.blue).index)];
            total.red += bin.red * bin.weight;
            total.green += bin.green * bin.weight;
            total.blue += bin.blue * bin.weight;
            total.weight += bin.weight;
        }
        for (size_t i = 0; i < colours.size(); ++i) {
            // A colour that won no bins, or whose palette entry is flagged fixed, stays where it
            // is. QList::value reads a missing flag as false.
            if (totals[i].weight > 0 && !fixed.value(colours[i].index)) {
                colours[i].red = totals[i].red / totals[i].weight;
                colours[i].green = totals[i].green / totals[i].weight;
                colours[i].blue = totals[i].blue / totals[i].weight;
            }
        }
    }
    // Only non-fixed entries are written back, rounded to whole levels.
    for (const ZGNearestColour::Colour &c : colours) {
        if (!fixed.value(c.index))
            palette[c.index] = qRgb(qRound(c.red), qRound(c.green), qRound(c.blue));
    }
}
