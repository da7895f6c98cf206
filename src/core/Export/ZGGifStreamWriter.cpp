#include "ZGGifStreamWriter.h"

#include "ZGPlainGifHandles.h"

#include <QIODevice>
#include <bit>

struct ZGGifStreamWriter::Private
{
    ZGGifEncoderPtr gif;
    QSize screenSize;
};

namespace {

int writeToDevice(GifFileType *gif, const GifByteType *bytes, int length)
{
    auto *device = static_cast<QIODevice *>(gif->UserData);
    return int(device->write(reinterpret_cast<const char *>(bytes), length));
}

bool writeLoopExtension(GifFileType *gif)
{
    static const GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType repeatForever[] = {1, 0, 0};
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK
           && EGifPutExtensionBlock(gif, sizeof application, application) == GIF_OK
           && EGifPutExtensionBlock(gif, sizeof repeatForever, repeatForever) == GIF_OK
           && EGifPutExtensionTrailer(gif) == GIF_OK;
}

// GIF colour tables hold a power of two of entries (at least 2).
ZGGifColorMapPtr colorMapOf(const QList<QRgb> &palette)
{
    const int size = int(std::bit_ceil(unsigned(std::max<qsizetype>(palette.size(), 2))));
    ZGGifColorMapPtr map(GifMakeMapObject(size, nullptr));
    if (!map)
        return map;
    for (int i = 0; i < size; ++i) {
        const QRgb color = i < palette.size() ? palette[i] : 0;
        map->Colors[i] = {GifByteType(qRed(color)), GifByteType(qGreen(color)), GifByteType(qBlue(color))};
    }
    return map;
}

} // namespace

ZGGifStreamWriter::ZGGifStreamWriter(GifFileType *gif, QSize screenSize)
    : d(new Private{ZGGifEncoderPtr(gif), screenSize})
{
}

ZGGifStreamWriter::~ZGGifStreamWriter() = default;

std::unique_ptr<ZGGifStreamWriter> ZGGifStreamWriter::create(QIODevice *device, QSize screenSize)
{
    if (!device || screenSize.isEmpty() || screenSize.width() > 65535 || screenSize.height() > 65535)
        return {};
    int error = 0;
    GifFileType *gif = EGifOpen(device, writeToDevice, &error);
    if (!gif)
        return {};
    std::unique_ptr<ZGGifStreamWriter> writer(new ZGGifStreamWriter(gif, screenSize));
    EGifSetGifVersion(gif, true);
    if (EGifPutScreenDesc(gif, screenSize.width(), screenSize.height(), 8, 0, nullptr) != GIF_OK
        || !writeLoopExtension(gif))
        return {};
    return writer;
}

bool ZGGifStreamWriter::writeFrame(ZGIndexedFrame frame, int delayHundredths)
{
    GifFileType *gif = d->gif.get();
    if (!gif || frame.isNull() || QSize(frame.width, frame.height) != d->screenSize
        || frame.indices.size() != qsizetype(frame.width) * frame.height)
        return false;
    const GraphicsControlBlock control{DISPOSE_BACKGROUND, false, delayHundredths, frame.transparentIndex};
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    const ZGGifColorMapPtr map = colorMapOf(frame.palette);
    if (!map || EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) != GIF_OK
        || EGifPutImageDesc(gif, 0, 0, frame.width, frame.height, false, map.get()) != GIF_OK)
        return false;
    // giflib masks the indices in place, so it gets a buffer of its own.
    auto *pixels = reinterpret_cast<GifPixelType *>(frame.indices.data());
    return EGifPutLine(gif, pixels, int(frame.indices.size())) == GIF_OK;
}

bool ZGGifStreamWriter::finish()
{
    GifFileType *gif = d->gif.release();
    int error = 0;
    return gif && EGifCloseFile(gif, &error) == GIF_OK;
}
