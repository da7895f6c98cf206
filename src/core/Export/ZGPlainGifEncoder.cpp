#include "ZGPlainGifEncoder.h"

#include "ZGFrameQuantizer.h"
#include "ZGGifScreen.h"
#include "ZGGifStreamWriter.h"
#include "ZGOverlayEmphasis.h"
#include "Utility/ZGFileCopy.h"
#include "Utility/ZGWorkQueue.h"

#include <QSaveFile>
#include <QThread>
#include <deque>

namespace {

// A frame made ready on the pool: quantised whole, or (between frames that share the
// screen) given its colours, chosen with the most weight on what it changes against
// the frame before it; the remap waits for the screen the frames written before it leave.
struct ZGPreparedFrame
{
    ZGIndexedFrame quantized;
    ZGFramePalette palette;
    QByteArray rgba;
    ZGQuantizeHints hints;
    QByteArray pinned;
    // The share of the frame's drawn pixels that change against the frame before it.
    double moving = 0;
};

struct ZGPendingFrame
{
    int index;
    std::future<ZGPreparedFrame> prepared;
    // The frame is to leave a clear screen behind: the next one has see-through
    // pixels where the screen shows colour.
    bool clearsScreen = false;
};

// previous: the frame shown before this one, null when the screen is cleared first.
ZGPreparedFrame prepareFrame(const ZGGifFrame &frame, const QImage &previous, const ZGPlainGifOptions &options,
                             double tolerance)
{
    const bool interframe = options.interframe;
    ZGPreparedFrame prepared;
    prepared.hints = ZGOverlayEmphasis(frame.overlays);
    prepared.hints.maxColours = options.colours;
    prepared.rgba = ZGOpaqueOrClearRgba(frame.canvas);
    const int w = frame.canvas.width(), h = frame.canvas.height();
    if (!interframe) {
        prepared.quantized = ZGQuantizeRgba(prepared.rgba, w, h, prepared.hints);
        return prepared;
    }
    prepared.pinned = ZGPinnedPixels(prepared.rgba, prepared.hints);
    const QByteArray before = previous.isNull() ? QByteArray() : ZGOpaqueOrClearRgba(previous);
    const QByteArray weights = ZGGifScreen::changeWeights(prepared.rgba, before, tolerance);
    if (!before.isEmpty())
        prepared.moving = ZGMovingShare(prepared.rgba, weights);
    // A frame that will most likely be drawn as it is gets the colours of its own.
    if (ZGLikelyDrawnAsItIs(weights))
        prepared.quantized = ZGQuantizeRgba(prepared.rgba, w, h, prepared.hints);
    else
        prepared.palette = ZGChoosePalette(prepared.rgba, w, h, prepared.hints, weights);
    return prepared;
}

// Which screen pixels frames written since the last clear have left coloured. Known
// from the frames alone: a frame colours every pixel it does not leave see-through.
class ZGScreenCoverage
{
public:
    explicit ZGScreenCoverage(QSize size)
        : m_covered(qsizetype(size.width()) * size.height(), 0)
    {
    }

    // Whether the frame has a see-through pixel where the screen shows colour.
    [[nodiscard]] bool needsClearFor(const QImage &canvas) const
    {
        if (!ZGGifFrameHasTransparency(canvas))
            return false;
        for (int y = 0; y < canvas.height(); ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(canvas.constScanLine(y));
            for (int x = 0; x < canvas.width(); ++x) {
                if (qAlpha(row[x]) == 0 && m_covered[qsizetype(y) * canvas.width() + x])
                    return true;
            }
        }
        return false;
    }
    void cover(const QImage &canvas, bool afterClear)
    {
        for (int y = 0; y < canvas.height(); ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(canvas.constScanLine(y));
            for (int x = 0; x < canvas.width(); ++x) {
                char &covered = m_covered[qsizetype(y) * canvas.width() + x];
                covered = char((afterClear ? 0 : covered) | (qAlpha(row[x]) != 0));
            }
        }
    }

private:
    QByteArray m_covered;
};

} // namespace

ZGGifResult ZGEncodePlainGif(const ZGGifFrameSource &source, const QString &path, const ZGGifProgress &progress,
                             const ZGPlainGifOptions &options)
{
    const auto cannotWrite = [&path](const QString &why) {
        return ZGGifResult::failed(QStringLiteral("cannot write %1: %2").arg(path, why));
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return cannotWrite(file.errorString());

    // Threads of our own: the caller may itself run on a shared pool, and waiting
    // there for work queued behind it could stall.
    ZGWorkQueue pool(QThread::idealThreadCount());
    const size_t maxInFlight = size_t(pool.threadCount()) + 2;
    std::deque<ZGPendingFrame> pending;
    std::unique_ptr<ZGGifStreamWriter> writer;
    std::unique_ptr<ZGGifScreen> screen;
    std::unique_ptr<ZGScreenCoverage> coverage;
    bool firstHasClearPixels = false;
    QImage lastCanvas;
    const bool interframe = options.interframe;
    const double tolerance = ZGGifScreen::tolerance(options.lossy);
    ZGGifFrameControl control;
    control.delayHundredths = ZGGifDelayHundredths(source.delay);
    const int n = source.frameCount;
    QSize canvasSize;
    // Progress counts the frames written, which leave in order, so it only grows.
    double fractionWritten = 0;
    const auto carryOn = [&] { return !progress || progress(ZGGifStage::Frames, fractionWritten); };

    // Quantises the part of the frame that changes the screen, against what the
    // screen shows there.
    const auto changeOfScreen = [&](const ZGPreparedFrame &prepared, bool clearsScreen) {
        const ZGFrameChange change = screen->changeFor(prepared.rgba, tolerance, clearsScreen, prepared.pinned);
        ZGIndexedFrame frame;
        if (change.asItIs && !prepared.quantized.isNull()) {
            frame = prepared.quantized;
            ZGCropIndexedFrame(frame, change.rect);
        } else {
            ZGQuantizeHints hints = ZGCropHints(prepared.hints, canvasSize.width(), change.rect);
            hints.background = change.background;
            const int w = change.rect.width(), h = change.rect.height();
            // A frame expected to be drawn whole but partly left to the screen after
            // all has no colours chosen ahead: it is quantised here.
            frame = prepared.palette.isNull() ? ZGQuantizeRgba(change.rgba, w, h, hints)
                                              : ZGRemapRgba(prepared.palette, change.rgba, w, h, hints);
            // Lossy compression may draw the pixels left to the screen anew, near their
            // own colour.
            frame.wanted = change.wanted;
            frame.pinned = change.pinned;
            frame.left = change.rect.left();
            frame.top = change.rect.top();
        }
        if (!clearsScreen && frame.transparentIndex >= 0)
            ZGCropToDrawnPixels(frame);
        return frame;
    };

    // Writes the oldest frame in flight: frames leave the queue in output order.
    const auto writeOldest = [&]() -> ZGGifResult {
        ZGPendingFrame oldest = std::move(pending.front());
        pending.pop_front();
        ZGPreparedFrame prepared = oldest.prepared.get();
        ZGIndexedFrame frame = interframe ? changeOfScreen(prepared, oldest.clearsScreen) : std::move(prepared.quantized);
        if (frame.isNull())
            return ZGGifResult::failed(QStringLiteral("frame %1 could not be quantised").arg(oldest.index));
        if (!writer)
            writer = ZGGifStreamWriter::create(&file, canvasSize);
        control.lossy = ZGLossyForMotion(options.lossy, prepared.moving);
        control.disposal = interframe && !oldest.clearsScreen ? ZGGifDisposal::Keep : ZGGifDisposal::Clear;
        if (!writer || !writer->writeFrame(frame, control))
            return cannotWrite(file.errorString());
        if (screen)
            screen->show(frame, control.disposal);
        fractionWritten = double(oldest.index + 1) / n;
        return carryOn() ? ZGGifResult::written() : ZGGifResult::cancelled();
    };

    for (int i = 0; i < n; ++i) {
        if (!carryOn())
            return ZGGifResult::cancelled();
        ZGGifFrame frame = source.frameAt ? source.frameAt(i) : ZGGifFrame();
        if (frame.canvas.isNull())
            continue;
        if (frame.canvas.format() != QImage::Format_ARGB32_Premultiplied)
            frame.canvas.convertTo(QImage::Format_ARGB32_Premultiplied);
        if (canvasSize.isEmpty()) {
            canvasSize = frame.canvas.size();
            if (interframe) {
                screen = std::make_unique<ZGGifScreen>(canvasSize);
                coverage = std::make_unique<ZGScreenCoverage>(canvasSize);
                firstHasClearPixels = ZGGifFrameHasTransparency(frame.canvas);
            }
        }
        if (frame.canvas.size() != canvasSize)
            return ZGGifResult::failed(QStringLiteral("frame %1 is not the size of the first frame").arg(i));
        QImage previous;
        if (coverage) {
            const bool clearBefore = !pending.empty() && coverage->needsClearFor(frame.canvas);
            if (clearBefore)
                pending.back().clearsScreen = true;
            coverage->cover(frame.canvas, clearBefore);
            if (!clearBefore)
                previous = lastCanvas;
            lastCanvas = frame.canvas;
        }
        pending.push_back({i, pool.run([frame, previous, options, tolerance] {
                               return prepareFrame(frame, previous, options, tolerance);
                           })});
        // The frame before the newest stays queued: whether it clears the screen is
        // known only once the newest has been seen.
        while (pending.size() > maxInFlight) {
            const ZGGifResult result = writeOldest();
            if (!result.ok())
                return result;
        }
    }
    // Looping shows the first frame over the last: a first frame with see-through
    // pixels needs a clear screen.
    if (!pending.empty() && firstHasClearPixels)
        pending.back().clearsScreen = true;
    while (!pending.empty()) {
        const ZGGifResult result = writeOldest();
        if (!result.ok())
            return result;
    }
    if (!writer)
        return ZGGifResult::failed(QStringLiteral("no frames to write"));
    fractionWritten = 1.0;
    if (!carryOn())
        return ZGGifResult::cancelled();
    if (progress && !progress(ZGGifStage::Writing, 0.0))
        return ZGGifResult::cancelled();
    if (!writer->finish() || !ZGCommitSaveFile(file))
        return cannotWrite(file.errorString());
    if (progress)
        progress(ZGGifStage::Writing, 1.0);
    return ZGGifResult::written();
}
