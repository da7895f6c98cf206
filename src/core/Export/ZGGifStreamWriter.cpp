/*
 * Writes a GIF stream frame by frame onto a QIODevice through a giflib handle. create opens the
 * handle with a callback that writes to the device, then writes the screen descriptor and the
 * looping extension, and returns a writer that owns the handle. Each writeFrame call adds a
 * graphics control extension, an image descriptor with its own colour table, and LZW data in
 * sub-blocks. finish closes the handle. The calls must come in this order: create, then writeFrame
 * any number of times, then finish once, after which writeFrame refuses every frame.
 */
#include "ZGGifStreamWriter.h"

#include "ZGGifEncoding.h"
#include "ZGLzwEncoder.h"
#include "ZGPlainGifHandles.h"

#include <QIODevice>
#include <algorithm>
#include <bit>
#include <cstring>

struct ZGGifStreamWriter::Private
{
    // finish takes the handle out of here, so after it get() returns null and writeFrame fails at
    // its first check.
    ZGGifEncoderPtr gif;
    QSize screenSize;
};

namespace {

int writeToDevice(GifFileType *gif, const GifByteType *bytes, int length)
{
    // UserData is the device passed to EGifOpen; the count returned is whatever QIODevice::write
    // reports, including -1 on error.
    auto *device = static_cast<QIODevice *>(gif->UserData);
    return int(device->write(reinterpret_cast<const char *>(bytes), length));
}

bool writeLoopExtension(GifFileType *gif)
{
    // The 11-byte application identifier, with no terminator; repeatForever is sub-block id 1
    // followed by a little-endian 16-bit loop count of 0.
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
    // Rounded up to a power of two: 5 colours give 8 entries, and 0 or 1 colours give 2; entries
    // past the palette are black.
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
    // Sizes a GIF cannot hold are refused before any stream is opened.
    if (!device || screenSize.isEmpty() || screenSize.width() > kZGGifMaxSide || screenSize.height() > kZGGifMaxSide)
        return {};
    int error = 0;
    GifFileType *gif = EGifOpen(device, writeToDevice, &error);
    if (!gif)
        return {};
    // The writer takes the handle before the screen is written, so an empty return below still
    // frees it through the writer's destructor.
    std::unique_ptr<ZGGifStreamWriter> writer(new ZGGifStreamWriter(gif, screenSize));
    // Selects GIF89a, which the graphics control and application extensions need.
    EGifSetGifVersion(gif, true);
    // Colour resolution 8, background 0 and no global colour table: every frame brings its own.
    if (EGifPutScreenDesc(gif, screenSize.width(), screenSize.height(), 8, 0, nullptr) != GIF_OK
        || !writeLoopExtension(gif))
        return {};
    return writer;
}

bool ZGGifStreamWriter::writeFrame(ZGIndexedFrame &frame, const ZGGifFrameControl &control)
{
    GifFileType *gif = d->gif.get();
    // The rectangle must lie on the screen and hold exactly one index per pixel.
    if (!gif || frame.isNull() || frame.width < 1 || frame.height < 1 || frame.left < 0 || frame.top < 0
        || frame.left + frame.width > d->screenSize.width() || frame.top + frame.height > d->screenSize.height()
        || frame.indices.size() != qsizetype(frame.width) * frame.height)
        return false;
    const int disposal = control.disposal == ZGGifDisposal::Keep ? DISPOSE_DO_NOT : DISPOSE_BACKGROUND;
    const GraphicsControlBlock gcb{disposal, false, control.delayHundredths, frame.transparentIndex};
    GifByteType extension[4];
    EGifGCBToExtension(&gcb, extension);
    const ZGGifColorMapPtr map = colorMapOf(frame.palette);
    if (!map || EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) != GIF_OK
        || EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, false, map.get()) != GIF_OK)
        return false;
    // giflib has written the code size byte of its own colour map; the codes follow it
    // in sub-blocks of at most 255 bytes, then an empty block.
    const int codeSize = ZGLzwMinimumCodeSize(map->ColorCount);
    const QByteArray codes = ZGLzwEncode(frame.indices, codeSize,
                                         {control.lossy, frame.palette, frame.transparentIndex, frame.wanted,
                                          frame.beneath, frame.pinned});
    GifByteType block[256];
    // The codes are split into 255-byte pieces: 600 bytes go out as 255, 255 and 90, each preceded
    // by its length.
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const qsizetype length = std::min<qsizetype>(255, codes.size() - at);
        block[0] = GifByteType(length);
        std::memcpy(block + 1, codes.constData() + at, size_t(length));
        // Only the first piece goes through EGifPutCode, which takes the code size; the rest
        // continue the same image.
        if ((at == 0 ? EGifPutCode(gif, codeSize, block) : EGifPutCodeNext(gif, block)) != GIF_OK)
            return false;
    }
    // A null block ends the image data with an empty sub-block.
    return EGifPutCodeNext(gif, nullptr) == GIF_OK;
}

bool ZGGifStreamWriter::finish()
{
    // The handle is released before closing, so it is closed only here, even when closing fails.
    GifFileType *gif = d->gif.release();
    int error = 0;
    return gif && EGifCloseFile(gif, &error) == GIF_OK;
}
