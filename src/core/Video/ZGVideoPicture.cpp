#include "ZGVideoPicture.h"

#include "Video/ZGLibav.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <cmath>

namespace {

int matrixOf(const AVFrame *frame)
{
    switch (frame->colorspace) {
    case AVCOL_SPC_BT709:
        return SWS_CS_ITU709;
    case AVCOL_SPC_FCC:
        return SWS_CS_FCC;
    case AVCOL_SPC_BT470BG:
    case AVCOL_SPC_SMPTE170M:
        return SWS_CS_ITU601;
    case AVCOL_SPC_SMPTE240M:
        return SWS_CS_SMPTE240M;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL:
        return SWS_CS_BT2020;
    default:
        return frame->height >= 720 || frame->width >= 1280 ? SWS_CS_ITU709 : SWS_CS_ITU601;
    }
}

bool isFullRange(const AVFrame *frame)
{
    if (frame->color_range == AVCOL_RANGE_JPEG)
        return true;
    switch (frame->format) {
    case AV_PIX_FMT_YUVJ420P:
    case AV_PIX_FMT_YUVJ422P:
    case AV_PIX_FMT_YUVJ444P:
    case AV_PIX_FMT_YUVJ440P:
    case AV_PIX_FMT_YUVJ411P:
        return true;
    default:
        return false;
    }
}

// The scaler takes the YUVJ formats as their plain twins with the range given apart.
AVPixelFormat withoutRange(AVPixelFormat format)
{
    switch (format) {
    case AV_PIX_FMT_YUVJ420P:
        return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P:
        return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ444P:
        return AV_PIX_FMT_YUV444P;
    case AV_PIX_FMT_YUVJ440P:
        return AV_PIX_FMT_YUV440P;
    case AV_PIX_FMT_YUVJ411P:
        return AV_PIX_FMT_YUV411P;
    default:
        return format;
    }
}

} // namespace

void ZGVideoPicture::ScalerFreer::operator()(SwsContext *context) const
{
    sws_freeContext(context);
}

ZGVideoPicture::ZGVideoPicture() = default;
ZGVideoPicture::~ZGVideoPicture() = default;

QSize ZGVideoPicture::fittedSize(const QSize &size, const QSize &maximum)
{
    if (size.width() <= maximum.width() && size.height() <= maximum.height())
        return size;
    const double scale = std::min(double(maximum.width()) / size.width(), double(maximum.height()) / size.height());
    return QSize(std::max(1, int(std::lround(size.width() * scale))),
                 std::max(1, int(std::lround(size.height() * scale))));
}

QImage ZGVideoPicture::convert(const AVFrame *frame, const ZGVideoAsset &asset)
{
    if (!frame || frame->width <= 0 || frame->height <= 0)
        return QImage();
    const int turns = m_appliesTransform ? asset.quarterTurns : 0;
    // The frame's own size (a stream may change size) with its pixel aspect applied.
    QSize natural(frame->width, frame->height);
    const AVRational aspect = frame->sample_aspect_ratio;
    if (aspect.num > 0 && aspect.den > 0 && aspect.num != aspect.den)
        natural.setWidth(std::max(1, int(std::lround(double(frame->width) * aspect.num / aspect.den))));
    const QSize shown = turns % 2 ? natural.transposed() : natural;
    const QSize fitted = fittedSize(shown, m_maximumSize);
    const QSize scaled = turns % 2 ? fitted.transposed() : fitted;

    // Plain bicubic: at the picture's own size the scaler converts directly, as the
    // ffmpeg tool does, ten times faster than with accurate rounding and chroma
    // interpolation, which no 256-colour picture would show.
    const AVPixelFormat source = withoutRange(AVPixelFormat(frame->format));
    SwsContext *scaler = sws_getCachedContext(m_scaler.release(), frame->width, frame->height, source,
                                              scaled.width(), scaled.height(), AV_PIX_FMT_RGB32,
                                              SWS_BICUBIC, nullptr,
                                              nullptr, nullptr);
    m_scaler.reset(scaler);
    if (!scaler) {
        m_details = {};
        return QImage();
    }
    // Setting the colour details rebuilds the scaler's tables: only when they or the
    // scaler (which the same sizes and format keep) change.
    const ColourDetails details{QSize(frame->width, frame->height), source, scaled, matrixOf(frame),
                                isFullRange(frame)};
    if (details != m_details) {
        sws_setColorspaceDetails(scaler, sws_getCoefficients(details.matrix), details.fullRange ? 1 : 0,
                                 sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
        m_details = details;
    }

    // The scaler writes opaque pixels (alpha 255) when the source has no alpha, which
    // are premultiplied as they stand: no second pass over the picture.
    QImage picture(scaled, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return QImage();
    uint8_t *planes[4] = {picture.bits(), nullptr, nullptr, nullptr};
    const int strides[4] = {int(picture.bytesPerLine()), 0, 0, 0};
    if (sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides) <= 0)
        return QImage();
    if (turns)
        picture = picture.transformed(QTransform().rotate(90.0 * turns));
    return picture;
}
