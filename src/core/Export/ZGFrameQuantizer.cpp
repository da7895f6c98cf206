#include "ZGFrameQuantizer.h"

#include "ZGPlainGifHandles.h"

#include <QHash>

namespace {

// Chosen on the "gif" benchmark's photo-like frames: on a machine of several cores
// speed 7 dithers as well as the slow settings, while speed 8 loses about 2.5 dB.
constexpr int quantizerSpeed = 7;
constexpr int quantizerMaxQuality = 100;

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

} // namespace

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
    const ZGLiqAttrPtr attr(liq_attr_create());
    if (!attr || liq_set_speed(attr.get(), quantizerSpeed) != LIQ_OK
        || liq_set_quality(attr.get(), 0, quantizerMaxQuality) != LIQ_OK)
        return {};
    ZGLiqImagePtr image(liq_image_create_rgba(attr.get(), rgba.constData(), width, height, 0));
    if (!image)
        return {};
    for (const QRgb color : hints.fixedColors)
        liq_image_add_fixed_color(image.get(), {uchar(qRed(color)), uchar(qGreen(color)), uchar(qBlue(color)), 255});
    if (hints.background.size() == rgba.size()) {
        // The remap needs a transparent entry to let the background show through.
        liq_image_add_fixed_color(image.get(), {0, 0, 0, 0});
        // The library takes the background image over, but not its pixels.
        liq_image *background = liq_image_create_rgba(attr.get(), hints.background.constData(), width, height, 0);
        if (!background)
            return {};
        if (liq_image_set_background(image.get(), background) != LIQ_OK) {
            liq_image_destroy(background);
            return {};
        }
    }
    if (hints.exact.size() == pixelCount) {
        // Marked pixels weigh most when the palette is chosen; the rest keep a weight
        // that still lets the picture around them find its colours.
        QByteArray importance(pixelCount, Qt::Uninitialized);
        for (qsizetype i = 0; i < pixelCount; ++i)
            importance[i] = char(hints.exact[i] ? 255 : 128);
        // Copied: the library frees what it owns with its own allocator.
        if (liq_image_set_importance_map(image.get(), reinterpret_cast<uchar *>(importance.data()), size_t(pixelCount),
                                         LIQ_COPY_PIXELS)
            != LIQ_OK)
            return {};
    }
    liq_result *quantized = nullptr;
    if (liq_image_quantize(image.get(), attr.get(), &quantized) != LIQ_OK)
        return {};
    const ZGLiqResultPtr result(quantized);
    liq_set_dithering_level(result.get(), 1.0f);

    ZGIndexedFrame indexed;
    indexed.width = width;
    indexed.height = height;
    indexed.indices.resize(pixelCount);
    if (liq_write_remapped_image(result.get(), image.get(), indexed.indices.data(), size_t(indexed.indices.size()))
        != LIQ_OK)
        return {};
    // The palette is read after remapping, which may still refine it.
    const liq_palette *palette = liq_get_palette(result.get());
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
    if (!hints.exact.isEmpty() && !hints.fixedColors.isEmpty())
        keepExactPixels(indexed, rgba, hints);
    return indexed;
}
