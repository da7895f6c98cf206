#include "ZGOptimizedGifEncoder.h"

#include "ZGMagickHandles.h"
#include "ZGMagickSession.h"
#include "Utility/ZGFileCopy.h"

#include <QSaveFile>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

// Carries the caller's progress callback into the library's progress monitor. The
// library may call the monitor from its own worker threads; those only read the flag.
struct ZGMagickMonitor
{
    const ZGGifProgress &progress;
    QThread *owner = QThread::currentThread();
    ZGGifStage stage = ZGGifStage::Frames;
    int frameCount = 0;
    int framesQuantized = 0;
    std::atomic<bool> cancelled{false};

    bool report(ZGGifStage reportedStage, double fraction)
    {
        if (!cancelled && progress && !progress(reportedStage, std::clamp(fraction, 0.0, 1.0)))
            cancelled = true;
        return !cancelled;
    }
};

// Quantising reports once per frame while classifying and once per frame while
// assigning colours; writing reports once per frame saved.
MagickBooleanType watchProgress(const char *tag, const MagickOffsetType offset, const MagickSizeType extent,
                                void *client)
{
    auto *monitor = static_cast<ZGMagickMonitor *>(client);
    if (QThread::currentThread() != monitor->owner)
        return monitor->cancelled ? MagickFalse : MagickTrue;
    if (monitor->stage == ZGGifStage::Optimizing && std::strncmp(tag, "Assign/", 7) == 0) {
        ++monitor->framesQuantized;
        return monitor->report(ZGGifStage::Optimizing,
                               double(monitor->framesQuantized) / (2.0 * std::max(monitor->frameCount, 1)))
                   ? MagickTrue
                   : MagickFalse;
    }
    if (monitor->stage == ZGGifStage::Writing && std::strcmp(tag, "Save/Images") == 0 && extent > 0)
        return monitor->report(ZGGifStage::Writing, double(offset + 1) / double(extent) * 0.9) ? MagickTrue : MagickFalse;
    return monitor->cancelled ? MagickFalse : MagickTrue;
}

QString wandError(MagickWand *wand, const char *what)
{
    ExceptionType severity = UndefinedException;
    const ZGMagickMemoryPtr<char> text(MagickGetException(wand, &severity));
    QString message = QString::fromLatin1(what);
    if (text && *text)
        message += QStringLiteral(": ") + QString::fromLocal8Bit(text.get());
    return message;
}

// The library's pixel store failed (no room in memory or on disk for the frames).
bool lostPixels(MagickWand *wand)
{
    const ExceptionType severity = MagickGetExceptionType(wand);
    return severity == CacheError || severity == CacheFatalError || severity == ResourceLimitError
        || severity == ResourceLimitFatalError;
}

} // namespace

QSize ZGOptimizedGifLargestCanvas()
{
    const ZGMagickSession session;
    const auto side = [](ResourceType resource) {
        return int(std::min<MagickSizeType>(MagickGetResourceLimit(resource), kZGGifMaxSide));
    };
    return QSize(side(WidthResource), side(HeightResource));
}

ZGGifResult ZGEncodeOptimizedGif(const ZGGifFrameSource &source, const QString &path, const ZGGifProgress &progress,
                                 const ZGOptimizedGifOptions &options)
{
    const ZGMagickSession session;
    const ZGMagickWandPtr wand(NewMagickWand());
    if (!wand)
        return ZGGifResult::failed(QStringLiteral("ImageMagick could not make a wand"));

    const ZGPixelWandPtr transparentPixel(NewPixelWand());
    if (!transparentPixel || !PixelSetColor(transparentPixel.get(), "none"))
        return ZGGifResult::failed(QStringLiteral("ImageMagick could not make a colour"));
    ZGMagickMonitor monitor{progress};
    QSize canvasSize;
    bool transparent = false;
    for (int i = 0; i < source.frameCount; ++i) {
        if (!monitor.report(ZGGifStage::Frames, double(i) / source.frameCount))
            return ZGGifResult::cancelled();
        QImage frame = source.frameAt ? source.frameAt(i).canvas : QImage();
        if (frame.isNull())
            continue;
        if (frame.format() != QImage::Format_ARGB32_Premultiplied)
            frame.convertTo(QImage::Format_ARGB32_Premultiplied);
        if (canvasSize.isEmpty()) {
            canvasSize = frame.size();
            // Past its policy the library does not refuse a picture: it aborts the process.
            const QSize largest = ZGOptimizedGifLargestCanvas();
            if (canvasSize.width() > largest.width() || canvasSize.height() > largest.height())
                return ZGGifResult::failed(QStringLiteral("the canvas of %1 × %2 pixels is larger than ImageMagick "
                                                          "takes here (%3 × %4 pixels at most; a plain GIF may be larger)")
                                               .arg(canvasSize.width())
                                               .arg(canvasSize.height())
                                               .arg(largest.width())
                                               .arg(largest.height()));
        }
        if (frame.size() != canvasSize)
            return ZGGifResult::failed(QStringLiteral("frame %1 is not the size of the first frame").arg(i));
        transparent = transparent || ZGGifFrameHasTransparency(frame);
        // ARGB32 lies in little-endian memory as B, G, R, A; the premultiplied values
        // are handed over as they are. The new picture goes after the current one,
        // which is always the last, so the wand holds the frames in output order.
        // A transparent picture with an alpha channel, then the pixels: the same
        // picture as MagickConstituteImage makes, but that call carries on with a
        // picture it could not store (a full disk) and aborts the process.
        if (!MagickNewImage(wand.get(), size_t(frame.width()), size_t(frame.height()), transparentPixel.get())
            || !MagickImportImagePixels(wand.get(), 0, 0, size_t(frame.width()), size_t(frame.height()), "BGRA",
                                        CharPixel, frame.constBits()))
            return ZGGifResult::failed(wandError(wand.get(), "ImageMagick could not take a frame"));
        MagickSetImageProgressMonitor(wand.get(), watchProgress, &monitor);
        ++monitor.frameCount;
    }
    if (!monitor.report(ZGGifStage::Frames, 1.0))
        return ZGGifResult::cancelled();
    if (monitor.frameCount == 0)
        return ZGGifResult::failed(QStringLiteral("no frames to write"));

    // Quantising starts at the current picture: from the first one, all frames share
    // one colour map. A failed quantisation still writes: the GIF coder then reduces
    // each frame's colours by itself; but frames the library could no longer store
    // (their spill files on a full disk) would be written half made.
    monitor.stage = ZGGifStage::Optimizing;
    MagickResetIterator(wand.get());
    const bool quantized = MagickQuantizeImages(wand.get(), 256, UndefinedColorspace, 8, MagickTrue,
                                                options.measureError ? MagickTrue : MagickFalse);
    if (monitor.cancelled)
        return ZGGifResult::cancelled();
    if (!quantized && lostPixels(wand.get()))
        return ZGGifResult::failed(wandError(wand.get(), "ImageMagick could not keep the frames"));

    const size_t delay = size_t(ZGGifDelayHundredths(source.delay));
    MagickResetIterator(wand.get());
    while (MagickNextImage(wand.get())) {
        MagickSetImageDelay(wand.get(), delay);
        MagickSetImageInterlaceScheme(wand.get(), NoInterlace);
        if (transparent)
            MagickSetImageDispose(wand.get(), BackgroundDispose);
    }

    // The library reads "%", "[...]" and "@" in file names as syntax: it hands over
    // the bytes and the file is written here.
    monitor.stage = ZGGifStage::Writing;
    if (!monitor.report(ZGGifStage::Writing, 0.0))
        return ZGGifResult::cancelled();
    MagickResetIterator(wand.get());
    MagickSetFormat(wand.get(), "GIF");
    size_t length = 0;
    const ZGMagickMemoryPtr<unsigned char> blob(MagickGetImagesBlob(wand.get(), &length));
    if (monitor.cancelled)
        return ZGGifResult::cancelled();
    if (!blob || length == 0)
        return ZGGifResult::failed(wandError(wand.get(), "ImageMagick could not encode the GIF"));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return ZGGifResult::failed(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    if (file.write(reinterpret_cast<const char *>(blob.get()), qint64(length)) != qint64(length))
        return ZGGifResult::failed(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    if (!monitor.report(ZGGifStage::Writing, 1.0))
        return ZGGifResult::cancelled();
    if (!ZGCommitSaveFile(file))
        return ZGGifResult::failed(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    return ZGGifResult::written();
}
