#include "ZGFrameQuantizer.h"

#include "ZGPlainGifHandles.h"

namespace {

// Chosen on the "gif" benchmark's photo-like frames: on a machine of several cores
// speed 7 dithers as well as the slow settings, while speed 8 loses about 2.5 dB.
constexpr int quantizerSpeed = 7;
constexpr int quantizerMaxQuality = 100;

// Straight (not premultiplied) RGBA bytes with alpha either 0 or 255.
QByteArray opaqueOrClearRgba(const QImage &frame)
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

} // namespace

ZGIndexedFrame ZGQuantizeFrame(const QImage &frame)
{
    if (frame.isNull())
        return {};
    const QByteArray rgba = opaqueOrClearRgba(frame);
    const ZGLiqAttrPtr attr(liq_attr_create());
    if (!attr || liq_set_speed(attr.get(), quantizerSpeed) != LIQ_OK
        || liq_set_quality(attr.get(), 0, quantizerMaxQuality) != LIQ_OK)
        return {};
    const ZGLiqImagePtr image(liq_image_create_rgba(attr.get(), rgba.constData(), frame.width(), frame.height(), 0));
    if (!image)
        return {};
    liq_result *quantized = nullptr;
    if (liq_image_quantize(image.get(), attr.get(), &quantized) != LIQ_OK)
        return {};
    const ZGLiqResultPtr result(quantized);
    liq_set_dithering_level(result.get(), 1.0f);

    ZGIndexedFrame indexed;
    indexed.width = frame.width();
    indexed.height = frame.height();
    indexed.indices.resize(qsizetype(frame.width()) * frame.height());
    if (liq_write_remapped_image(result.get(), image.get(), indexed.indices.data(), size_t(indexed.indices.size()))
        != LIQ_OK)
        return {};
    // The palette is read after remapping, which may still refine it.
    const liq_palette *palette = liq_get_palette(result.get());
    for (unsigned i = 0; i < palette->count; ++i) {
        const liq_color &c = palette->entries[i];
        if (c.a < 128 && indexed.transparentIndex < 0)
            indexed.transparentIndex = int(i);
        indexed.palette.append(qRgb(c.r, c.g, c.b));
    }
    return indexed;
}
