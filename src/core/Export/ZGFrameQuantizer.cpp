#include "ZGFrameQuantizer.h"

#include "ZGColourBins.h"
#include "ZGDitheredRemap.h"
#include "ZGPlainGifHandles.h"

#include <QHash>
#include <algorithm>
#include <future>

// A palette chosen ahead: its colours (opaque but for the transparent entry), and which
// of them must stay as they are (that entry, and the hints' fixed colours).
struct ZGFramePaletteData
{
    QList<QRgb> colours;
    int transparentIndex = -1;
    QList<bool> fixed;
};

namespace {

// Chosen on the "gif" benchmark's photo-like frames, with colours chosen from bins (see
// ZGColourBins): speed 6 there takes a fifth of the time speed 7 took on every colour
// and comes out 0.18 dB better; slower speeds gain hundredths of a dB for more time.
constexpr int quantizerSpeed = 6;
constexpr int quantizerMaxQuality = 100;

liq_attr *newAttr(int maxColours = 256)
{
    liq_attr *attr = liq_attr_create();
    if (attr
        && (liq_set_speed(attr, quantizerSpeed) != LIQ_OK || liq_set_quality(attr, 0, quantizerMaxQuality) != LIQ_OK
            || liq_set_max_colors(attr, std::clamp(maxColours, 2, 256)) != LIQ_OK)) {
        liq_attr_destroy(attr);
        return nullptr;
    }
    return attr;
}

// Lets the pixels that look the same as the background (straight RGBA of the image's
// size; none when null) become transparent.
bool setBackground(liq_attr *attr, liq_image *image, const char *pixels, int width, int height)
{
    if (!pixels)
        return true;
    // The library takes the background image over, but not its pixels.
    liq_image *background = liq_image_create_rgba(attr, pixels, width, height, 0);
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

// Marked pixels drawn in a fixed colour take that colour's entry, and are noted as
// pinned for the lossy compression.
void keepPinnedPixels(ZGIndexedFrame &indexed, const QByteArray &rgba, const ZGQuantizeHints &hints)
{
    if (hints.exact.isEmpty() || hints.fixedColors.isEmpty())
        return;
    keepExactPixels(indexed, rgba, hints);
    indexed.pinned = ZGPinnedPixels(rgba, hints);
}

// Takes the palette into the frame once its indices are known: every see-through entry
// stands for the one transparent index GIF allows, and marked pixels keep their fixed
// colour exactly.
void takePalette(ZGIndexedFrame &indexed, const liq_palette &palette, const QByteArray &rgba,
                 const ZGQuantizeHints &hints)
{
    QList<uchar> clear;
    for (unsigned i = 0; i < palette.count; ++i) {
        const liq_color &c = palette.entries[i];
        if (c.a < 128 && indexed.transparentIndex < 0)
            indexed.transparentIndex = int(i);
        indexed.palette.append(qRgb(c.r, c.g, c.b));
        if (c.a < 128)
            clear.append(uchar(i));
    }
    if (clear.size() > 1) {
        for (char &index : indexed.indices) {
            if (clear.contains(uchar(index)))
                index = char(indexed.transparentIndex);
        }
    }
    keepPinnedPixels(indexed, rgba, hints);
}

ZGIndexedFrame emptyIndexedFrame(const QByteArray &rgba, int width, int height, const ZGQuantizeHints &hints)
{
    ZGIndexedFrame indexed;
    indexed.width = width;
    indexed.height = height;
    indexed.wanted = rgba;
    if (hints.background.size() == rgba.size())
        indexed.beneath = hints.background;
    indexed.indices.resize(qsizetype(width) * height);
    return indexed;
}

// The frame remapped to the result's colours, dithering on.
ZGIndexedFrame remapped(liq_result *result, liq_image *image, const QByteArray &rgba, int width, int height,
                        const ZGQuantizeHints &hints)
{
    liq_set_dithering_level(result, 1.0f);
    ZGIndexedFrame indexed = emptyIndexedFrame(rgba, width, height, hints);
    if (liq_write_remapped_image(result, image, indexed.indices.data(), size_t(indexed.indices.size())) != LIQ_OK)
        return {};
    // The palette is read after remapping, which may still refine it.
    takePalette(indexed, *liq_get_palette(result), rgba, hints);
    return indexed;
}

// The palette's colours that may move, moved to the means of the pixels of rgba they
// stand for, as the library's own remap would move them (worth about 0.1 dB). They must
// be final before a remap in parts, one palette for all.
QList<QRgb> refinedColours(const ZGFramePaletteData &palette, const QByteArray &rgba)
{
    QList<QRgb> colours = palette.colours;
    QList<bool> fixed = palette.fixed;
    // The transparent entry stands for no colour: no pixel is drawn near it.
    const int clear = palette.transparentIndex;
    if (clear >= 0) {
        colours.removeAt(clear);
        fixed.removeAt(clear);
    }
    ZGColourBins(rgba, {}, ZGColourBins::Use::MeansOnly).refine(colours, fixed, 2);
    if (clear >= 0)
        colours.insert(clear, palette.colours[clear]);
    return colours;
}

// Chooses the colours for a frame from its binned pixels, with a transparent entry
// besides when asked.
ZGLiqResultPtr chooseColours(liq_attr *attr, const ZGColourBins &bins, int width, int height,
                             const ZGQuantizeHints &hints, const QByteArray &weights, bool transparentEntry)
{
    const QByteArray &source = bins.pixels();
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
    const ZGLiqAttrPtr attr(newAttr(hints.maxColours));
    if (!attr)
        return {};
    // The remap needs a transparent entry to let a background show through.
    const bool onBackground = hints.background.size() == rgba.size();
    // Quantised as an image rather than through a histogram: the library then leaves
    // the colours free to move towards the pixels the remap draws, undoing the binning.
    const ZGLiqResultPtr result = chooseColours(attr.get(), ZGColourBins(rgba), width, height, hints, {}, onBackground);
    if (!result)
        return {};
    ZGLiqImagePtr image(liq_image_create_rgba(attr.get(), rgba.constData(), width, height, 0));
    const char *background = onBackground ? hints.background.constData() : nullptr;
    if (!image || !setBackground(attr.get(), image.get(), background, width, height))
        return {};
    return remapped(result.get(), image.get(), rgba, width, height, hints);
}

ZGFramePalette ZGChoosePalette(const QByteArray &rgba, int width, int height, const ZGQuantizeHints &hints,
                               const QByteArray &weights)
{
    const qsizetype pixelCount = qsizetype(width) * height;
    if (width < 1 || height < 1 || rgba.size() != pixelCount * 4)
        return {};
    const ZGLiqAttrPtr attr(newAttr(hints.maxColours));
    if (!attr)
        return {};
    // The remap needs a transparent entry to let the screen beneath show through.
    const ZGLiqResultPtr result = chooseColours(attr.get(), ZGColourBins(rgba, weights), width, height, hints,
                                                weights, true);
    if (!result)
        return {};
    const liq_palette *chosen = liq_get_palette(result.get());
    auto data = std::make_shared<ZGFramePaletteData>();
    for (unsigned i = 0; i < chosen->count; ++i) {
        const liq_color &c = chosen->entries[i];
        const bool clear = c.a < 128;
        if (clear && data->transparentIndex < 0)
            data->transparentIndex = int(i);
        data->colours.append(clear ? qRgb(0, 0, 0) : qRgb(c.r, c.g, c.b));
        data->fixed.append(clear || hints.fixedColors.contains(data->colours.last()));
    }
    return {data};
}

ZGIndexedFrame ZGRemapRgba(const ZGFramePalette &palette, const QByteArray &rgba, int width, int height,
                           const ZGQuantizeHints &hints)
{
    const qsizetype pixelCount = qsizetype(width) * height;
    if (palette.isNull() || width < 1 || height < 1 || rgba.size() != pixelCount * 4)
        return {};
    ZGIndexedFrame indexed = emptyIndexedFrame(rgba, width, height, hints);
    indexed.palette = refinedColours(*palette.d, rgba);
    indexed.transparentIndex = palette.d->transparentIndex;
    const ZGDitheredRemap remap(indexed.palette, indexed.transparentIndex);
    const auto *pixels = reinterpret_cast<const uchar *>(rgba.constData());
    const auto *beneath = reinterpret_cast<const uchar *>(indexed.beneath.isEmpty() ? nullptr
                                                                                      : indexed.beneath.constData());
    auto *out = reinterpret_cast<uchar *>(indexed.indices.data());
    // A large frame is remapped as two halves at once; the dithering starts afresh at
    // the seam, where no eye finds it. The default launch runs the lower half on a
    // thread of its own, or here afterwards when no thread can be had.
    const int split = pixelCount >= 65536 ? height / 2 : height;
    std::future<void> lower;
    if (split < height)
        lower = std::async([&] { remap.remap(pixels, beneath, width, height, split, height, out); });
    remap.remap(pixels, beneath, width, height, 0, split, out);
    if (lower.valid())
        lower.get();
    keepPinnedPixels(indexed, rgba, hints);
    return indexed;
}
