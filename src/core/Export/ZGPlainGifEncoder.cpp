#include "ZGPlainGifEncoder.h"

#include "ZGFrameQuantizer.h"
#include "ZGGifStreamWriter.h"

#include <QFuture>
#include <QSaveFile>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>
#include <deque>

namespace {

struct ZGPendingFrame
{
    int index;
    QFuture<ZGIndexedFrame> quantized;
};

} // namespace

ZGGifResult ZGEncodePlainGif(const ZGGifFrameSource &source, const QString &path, const ZGGifProgress &progress)
{
    const auto cannotWrite = [&path](const QString &why) {
        return ZGGifResult::failed(QStringLiteral("cannot write %1: %2").arg(path, why));
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return cannotWrite(file.errorString());

    // A pool of our own: the caller may itself run on the global pool, and waiting
    // there for work queued behind it could stall.
    QThreadPool pool;
    pool.setMaxThreadCount(std::max(QThread::idealThreadCount(), 1));
    const size_t maxInFlight = size_t(pool.maxThreadCount()) + 2;
    std::deque<ZGPendingFrame> pending;
    std::unique_ptr<ZGGifStreamWriter> writer;
    const int delay = ZGGifDelayHundredths(source.delay);
    const int n = source.frameCount;
    // Progress counts the frames written, which leave in order, so it only grows.
    double fractionWritten = 0;
    const auto carryOn = [&] { return !progress || progress(ZGGifStage::Frames, fractionWritten); };

    // Writes the oldest frame in flight: frames leave the queue in output order.
    const auto writeOldest = [&]() -> ZGGifResult {
        ZGPendingFrame oldest = std::move(pending.front());
        pending.pop_front();
        ZGIndexedFrame frame = oldest.quantized.takeResult();
        if (frame.isNull())
            return ZGGifResult::failed(QStringLiteral("frame %1 could not be quantised").arg(oldest.index));
        if (!writer)
            writer = ZGGifStreamWriter::create(&file, QSize(frame.width, frame.height));
        if (!writer || !writer->writeFrame(std::move(frame), delay))
            return cannotWrite(file.errorString());
        fractionWritten = double(oldest.index + 1) / n;
        return carryOn() ? ZGGifResult::written() : ZGGifResult::cancelled();
    };

    QSize canvasSize;
    for (int i = 0; i < n; ++i) {
        if (!carryOn())
            return ZGGifResult::cancelled();
        const QImage frame = source.frameAt ? source.frameAt(i) : QImage();
        if (frame.isNull())
            continue;
        if (canvasSize.isEmpty())
            canvasSize = frame.size();
        if (frame.size() != canvasSize)
            return ZGGifResult::failed(QStringLiteral("frame %1 is not the size of the first frame").arg(i));
        if (pending.size() >= maxInFlight) {
            const ZGGifResult result = writeOldest();
            if (!result.ok())
                return result;
        }
        pending.push_back({i, QtConcurrent::run(&pool, ZGQuantizeFrame, frame)});
    }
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
    if (!writer->finish() || !file.commit())
        return cannotWrite(file.errorString());
    if (progress)
        progress(ZGGifStage::Writing, 1.0);
    return ZGGifResult::written();
}
