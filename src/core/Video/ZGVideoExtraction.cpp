/*
 * Opens one generator for the movie and walks the time list in order. A missing picture is retried
 * one unit earlier at a time. Each picture found goes to the add callback, and the result counts
 * pictures added and times skipped. Cancellation is checked before each time and each retry.
 */
#include "ZGVideoExtraction.h"

#include "Video/ZGAssetImageGenerator.h"

#include <algorithm>

ZGVideoExtractionResult ZGExtractVideoFrames(const QString &moviePath, const QList<ZGMediaTime> &times,
                                             const ZGMediaTime &clipStart,
                                             const ZGVideoExtractionCallbacks &callbacks)
{
    ZGVideoExtractionResult result;
    const auto generator = ZGAssetImageGenerator::create(moviePath, &result.error);
    if (!generator)
        return result;
    result.opened = true;
    generator->setMaximumSize(QSize(ZGAssetImageGenerator::kMaximumSide, ZGAssetImageGenerator::kMaximumSide));
    const auto cancelled = [&] { return callbacks.cancelled && callbacks.cancelled(); };
    const qint64 count = times.size();
    for (qint64 i = 0; i < count && !cancelled(); ++i) {
        ZGMediaTime time = times.at(i);
        // The clip start bounds the walk back only when it is on the same scale as the time, and a
        // negative start counts as 0. Otherwise the bound is 0.
        const qint64 lowest = time.scale == clipStart.scale ? std::max<qint64>(0, clipStart.value) : 0;
        QImage picture = generator->copyImageAtTime(time);
        while (picture.isNull() && time.value > lowest && !cancelled()) {
            --time.value;
            picture = generator->copyImageAtTime(time);
        }
        if (picture.isNull()) {
            // A picture missing because of cancellation ends the run and is not counted as
            // skipped.
            if (cancelled())
                break;
            ++result.skipped;
        } else if (callbacks.add && !callbacks.add(ZGImageBrowserItem::forVideoSample(moviePath, i, picture, time))) {
            break;
        } else {
            ++result.added;
        }
        if (callbacks.progress)
            callbacks.progress(int(float(i + 1) * 100.0f / float(count)));
    }
    return result;
}
