#include "ZGFrameQuantizer.h"

#include "ZGPlainGifHandles.h"

#include <QHash>

// The library's objects behind a palette chosen ahead: the settings stay with the
// colours, for the image remapped to them later.
struct ZGFramePaletteData
{
    ZGLiqAttrPtr attr;
    ZGLiqResultPtr result;
};

namespace {

// Chosen on the "gif" benchmark's photo-like frames: on a machine of several cores
// speed 7 dithers as well as the slow settings, while speed 8 loses about 2.5 dB.
constexpr int quantizerSpeed = 7;
constexpr int quantizerMaxQuality = 100;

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
// one that still lets the picture around them find its colours.
bool setImportance(liq_image *image, const ZGQuantizeHints &hints, qsizetype pixelCount,
                   const QByteArray &weights = {})
{
    const bool marked = hints.exact.size() == pixelCount, weighted = weights.size() == pixelCount;
    if (!marked && !weighted)
        return true;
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
    ZGLiqImagePtr image(liq_image_create_rgba(attr.get(), rgba.constData(), width, height, 0));
    if (!image)
        return {};
    addFixedColors(image.get(), hints);
    if (hints.background.size() == rgba.size()) {
        // The remap needs a transparent entry to let the background show through.
        liq_image_add_fixed_color(image.get(), {0, 0, 0, 0});
        if (!setBackground(attr.get(), image.get(), hints, rgba.size(), width, height))
            return {};
    }
    if (!setImportance(image.get(), hints, pixelCount))
        return {};
    liq_result *quantized = nullptr;
    if (liq_image_quantize(image.get(), attr.get(), &quantized) != LIQ_OK)
        return {};
    const ZGLiqResultPtr result(quantized);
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
    ZGLiqImagePtr image(liq_image_create_rgba(data->attr.get(), rgba.constData(), width, height, 0));
    if (!image || !setImportance(image.get(), hints, pixelCount, weights))
        return {};
    addFixedColors(image.get(), hints);
    // The remap needs a transparent entry to let the screen beneath show through.
    liq_image_add_fixed_color(image.get(), {0, 0, 0, 0});
    // Quantised as an image rather than through a histogram: the library then leaves
    // the colours free to move towards the pixels the remap finally draws (a histogram's
    // colours stay as chosen), which is worth about 0.2 dB once the screen is known.
    liq_result *quantized = nullptr;
    if (liq_image_quantize(image.get(), data->attr.get(), &quantized) != LIQ_OK)
        return {};
    data->result.reset(quantized);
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
