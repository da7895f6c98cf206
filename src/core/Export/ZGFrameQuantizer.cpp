#include "ZGFrameQuantizer.h"

#include "ZGPlainGifHandles.h"

#include <QHash>
#include <cstring>
#include <vector>

// The library's objects behind a palette chosen ahead: the settings stay with the
// colours, for the image remapped to them later.
struct ZGFramePaletteData
{
    ZGLiqAttrPtr attr;
    ZGLiqResultPtr result;
};

namespace {

// Chosen on the "gif" benchmark's photo-like frames, with colours chosen from bins (see
// binnedColours): speed 6 there takes a fifth of the time speed 7 took on every colour
// and comes out 0.18 dB better; slower speeds gain hundredths of a dB for more time.
constexpr int quantizerSpeed = 6;
constexpr int quantizerMaxQuality = 100;

// Colours are binned by their top six bits a channel.
constexpr int binBits = 6;
constexpr int binShift = 8 - binBits;

struct ZGColourBin
{
    quint32 red = 0;
    quint32 green = 0;
    quint32 blue = 0;
    quint32 count = 0;
};

inline quint32 binOf(const uchar *pixel)
{
    return quint32(pixel[0] >> binShift) << (2 * binBits) | quint32(pixel[1] >> binShift) << binBits
           | quint32(pixel[2] >> binShift);
}

// A copy of rgba in which each drawn pixel shows the mean colour of its bin, or rgba
// itself when it has no more bins than a palette holds colours. A photo's hundred
// thousand colours fall into a few tens of thousands of bins, which the library sorts
// into a palette many times faster and about as well (the remap that follows moves
// each colour to the mean of the true pixels it stands for). A flat area dominates its
// bin and keeps its colour; a picture of few colours keeps every one exact.
QByteArray binnedColours(const QByteArray &rgba)
{
    // Kept per thread: frames are binned one after another on each of the pool's threads.
    thread_local std::vector<ZGColourBin> bins(size_t(1) << (3 * binBits));
    std::vector<quint32> used;
    const auto *in = reinterpret_cast<const uchar *>(rgba.constData());
    for (qsizetype i = 0; i < rgba.size(); i += 4) {
        if (!in[i + 3])
            continue;
        ZGColourBin &bin = bins[binOf(in + i)];
        if (!bin.count)
            used.push_back(binOf(in + i));
        bin.red += in[i];
        bin.green += in[i + 1];
        bin.blue += in[i + 2];
        ++bin.count;
    }
    QByteArray binned;
    if (used.size() > 256) {
        for (const quint32 index : used) {
            ZGColourBin &bin = bins[index];
            // The mean, rounded, stands in the sums for the copy below.
            bin.red = (bin.red + bin.count / 2) / bin.count;
            bin.green = (bin.green + bin.count / 2) / bin.count;
            bin.blue = (bin.blue + bin.count / 2) / bin.count;
        }
        binned.resize(rgba.size());
        auto *out = reinterpret_cast<uchar *>(binned.data());
        for (qsizetype i = 0; i < rgba.size(); i += 4) {
            if (!in[i + 3]) {
                std::memcpy(out + i, in + i, 4);
                continue;
            }
            const ZGColourBin &bin = bins[binOf(in + i)];
            out[i] = uchar(bin.red);
            out[i + 1] = uchar(bin.green);
            out[i + 2] = uchar(bin.blue);
            out[i + 3] = in[i + 3];
        }
    }
    for (const quint32 index : used)
        bins[index] = {};
    return used.size() > 256 ? binned : rgba;
}

liq_attr *newAttr()
{
    liq_attr *attr = liq_attr_create();
    if (attr && (liq_set_speed(attr, quantizerSpeed) != LIQ_OK || liq_set_quality(attr, 0, quantizerMaxQuality) != LIQ_OK)) {
        liq_attr_destroy(attr);
        return nullptr;
    }
    return attr;
}

// Lets the pixels that look the same as the background become transparent.
bool setBackground(liq_attr *attr, liq_image *image, const ZGQuantizeHints &hints, qsizetype rgbaSize, int width,
                   int height)
{
    if (hints.background.size() != rgbaSize)
        return true;
    // The library takes the background image over, but not its pixels.
    liq_image *background = liq_image_create_rgba(attr, hints.background.constData(), width, height, 0);
    if (!background)
        return false;
    if (liq_image_set_background(image, background) != LIQ_OK) {
        liq_image_destroy(background);
        return false;
    }
    return true;
}

void addFixedColors(liq_image *image, const ZGQuantizeHints &hints)
{
    for (const QRgb color : hints.fixedColors)
        liq_image_add_fixed_color(image, {uchar(qRed(color)), uchar(qGreen(color)), uchar(qBlue(color)), 255});
}

// Marked pixels weigh most when the palette is chosen; the rest keep their weight, or
// one that still lets the picture around them find its colours. Every pixel gets a
// weight: the library would otherwise spend time on a noise map of the binned colours,
// which the remap of the true ones does not use.
bool setImportance(liq_image *image, const ZGQuantizeHints &hints, qsizetype pixelCount, const QByteArray &weights)
{
    const bool marked = hints.exact.size() == pixelCount, weighted = weights.size() == pixelCount;
    QByteArray importance(pixelCount, Qt::Uninitialized);
    for (qsizetype i = 0; i < pixelCount; ++i)
        importance[i] = marked && hints.exact[i] ? char(255) : weighted ? weights[i] : char(128);
    // Copied: the library frees what it owns with its own allocator.
    return liq_image_set_importance_map(image, reinterpret_cast<uchar *>(importance.data()), size_t(pixelCount),
                                        LIQ_COPY_PIXELS)
           == LIQ_OK;
}

// Marked pixels drawn in a fixed colour take that colour's entry, whatever the
// dithering around them chose.
void keepExactPixels(ZGIndexedFrame &indexed, const QByteArray &rgba, const ZGQuantizeHints &hints)
{
    QHash<QRgb, uchar> entryOf;
    for (qsizetype i = 0; i < indexed.palette.size(); ++i) {
        if (int(i) != indexed.transparentIndex && hints.fixedColors.contains(indexed.palette[i]))
            entryOf.insert(indexed.palette[i], uchar(i));
    }
    if (entryOf.isEmpty())
        return;
    const auto *in = reinterpret_cast<const uchar *>(rgba.constData());
    for (qsizetype i = 0; i < indexed.indices.size(); ++i) {
        if (!hints.exact[i] || in[4 * i + 3] != 255)
            continue;
        const auto entry = entryOf.constFind(qRgb(in[4 * i], in[4 * i + 1], in[4 * i + 2]));
        if (entry != entryOf.cend())
            indexed.indices[i] = char(*entry);
    }
}

// The frame remapped to the result's colours, dithering on.
ZGIndexedFrame remapped(liq_result *result, liq_image *image, const QByteArray &rgba, int width, int height,
                        const ZGQuantizeHints &hints)
{
    liq_set_dithering_level(result, 1.0f);
    ZGIndexedFrame indexed;
    indexed.width = width;
    indexed.height = height;
    indexed.wanted = rgba;
    if (hints.background.size() == rgba.size())
        indexed.beneath = hints.background;
    indexed.indices.resize(qsizetype(width) * height);
    if (liq_write_remapped_image(result, image, indexed.indices.data(), size_t(indexed.indices.size())) != LIQ_OK)
        return {};
    // The palette is read after remapping, which may still refine it.
    const liq_palette *palette = liq_get_palette(result);
    QList<uchar> clear;
    for (unsigned i = 0; i < palette->count; ++i) {
        const liq_color &c = palette->entries[i];
        if (c.a < 128 && indexed.transparentIndex < 0)
            indexed.transparentIndex = int(i);
        indexed.palette.append(qRgb(c.r, c.g, c.b));
        if (c.a < 128)
            clear.append(uchar(i));
    }
    // Every see-through entry stands for the one transparent index GIF allows.
    if (clear.size() > 1) {
        for (char &index : indexed.indices) {
            if (clear.contains(uchar(index)))
                index = char(indexed.transparentIndex);
        }
    }
    if (!hints.exact.isEmpty() && !hints.fixedColors.isEmpty()) {
        keepExactPixels(indexed, rgba, hints);
        indexed.pinned = ZGPinnedPixels(rgba, hints);
    }
    return indexed;
}

// Chooses the colours for rgba from its binned copy, with a transparent entry besides
// when asked. Quantised as an image rather than through a histogram: the library then
// leaves the colours free to move towards the pixels the remap finally draws (a
// histogram's colours stay as chosen), which is worth about 0.2 dB once the screen is
// known, and which undoes the binning.
ZGLiqResultPtr chooseColours(liq_attr *attr, const QByteArray &rgba, int width, int height,
                             const ZGQuantizeHints &hints, const QByteArray &weights, bool transparentEntry)
{
    const QByteArray source = binnedColours(rgba);
    ZGLiqImagePtr image(liq_image_create_rgba(attr, source.constData(), width, height, 0));
    if (!image || !setImportance(image.get(), hints, qsizetype(width) * height, weights))
        return {};
    addFixedColors(image.get(), hints);
    if (transparentEntry)
        liq_image_add_fixed_color(image.get(), {0, 0, 0, 0});
    liq_result *quantized = nullptr;
    if (liq_image_quantize(image.get(), attr, &quantized) != LIQ_OK)
        return {};
    return ZGLiqResultPtr(quantized);
}

} // namespace

QByteArray ZGPinnedPixels(const QByteArray &rgba, const ZGQuantizeHints &hints)
{
    const qsizetype count = rgba.size() / 4;
    if (hints.exact.size() != count || hints.fixedColors.isEmpty())
        return {};
    QByteArray pinned(count, 0);
    bool any = false;
    const auto *p = reinterpret_cast<const uchar *>(rgba.constData());
    for (qsizetype i = 0; i < count; ++i, p += 4) {
        if (hints.exact[i] && p[3] == 255 && hints.fixedColors.contains(qRgb(p[0], p[1], p[2]))) {
            pinned[i] = 1;
            any = true;
        }
    }
    return any ? pinned : QByteArray();
}

QByteArray ZGOpaqueOrClearRgba(const QImage &frame)
{
    const QImage argb = frame.format() == QImage::Format_ARGB32_Premultiplied
                            ? frame
                            : frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QByteArray rgba(qsizetype(argb.width()) * argb.height() * 4, Qt::Uninitialized);
    auto *out = reinterpret_cast<uchar *>(rgba.data());
    for (int y = 0; y < argb.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x, out += 4) {
            const QRgb pixel = row[x];
            const int alpha = qAlpha(pixel);
            if (alpha == 0) {
                out[0] = out[1] = out[2] = out[3] = 0;
                continue;
            }
            const QRgb straight = alpha == 255 ? pixel : qUnpremultiply(pixel);
            out[0] = uchar(qRed(straight));
            out[1] = uchar(qGreen(straight));
            out[2] = uchar(qBlue(straight));
            out[3] = 255;
        }
    }
    return rgba;
}

ZGIndexedFrame ZGQuantizeFrame(const QImage &frame)
{
    if (frame.isNull())
        return {};
    return ZGQuantizeRgba(ZGOpaqueOrClearRgba(frame), frame.width(), frame.height());
}

ZGIndexedFrame ZGQuantizeRgba(const QByteArray &rgba, int width, int height, const ZGQuantizeHints &hints)
{
    const qsizetype pixelCount = qsizetype(width) * height;
    if (width < 1 || height < 1 || rgba.size() != pixelCount * 4)
        return {};
    const ZGLiqAttrPtr attr(newAttr());
    if (!attr)
        return {};
    // The remap needs a transparent entry to let a background show through.
    const bool onBackground = hints.background.size() == rgba.size();
    const ZGLiqResultPtr result = chooseColours(attr.get(), rgba, width, height, hints, {}, onBackground);
    if (!result)
        return {};
    ZGLiqImagePtr image(liq_image_create_rgba(attr.get(), rgba.constData(), width, height, 0));
    if (!image || !setBackground(attr.get(), image.get(), hints, rgba.size(), width, height))
        return {};
    return remapped(result.get(), image.get(), rgba, width, height, hints);
}

ZGFramePalette ZGChoosePalette(const QByteArray &rgba, int width, int height, const ZGQuantizeHints &hints,
                               const QByteArray &weights)
{
    const qsizetype pixelCount = qsizetype(width) * height;
    if (width < 1 || height < 1 || rgba.size() != pixelCount * 4)
        return {};
    auto data = std::make_shared<ZGFramePaletteData>();
    data->attr.reset(newAttr());
    if (!data->attr)
        return {};
    // The remap needs a transparent entry to let the screen beneath show through.
    data->result = chooseColours(data->attr.get(), rgba, width, height, hints, weights, true);
    if (!data->result)
        return {};
    return {data};
}

ZGIndexedFrame ZGRemapRgba(const ZGFramePalette &palette, const QByteArray &rgba, int width, int height,
                           const ZGQuantizeHints &hints)
{
    const qsizetype pixelCount = qsizetype(width) * height;
    if (palette.isNull() || width < 1 || height < 1 || rgba.size() != pixelCount * 4)
        return {};
    liq_attr *attr = palette.d->attr.get();
    ZGLiqImagePtr image(liq_image_create_rgba(attr, rgba.constData(), width, height, 0));
    if (!image || !setBackground(attr, image.get(), hints, rgba.size(), width, height))
        return {};
    return remapped(palette.d->result.get(), image.get(), rgba, width, height, hints);
}
