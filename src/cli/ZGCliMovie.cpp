/*
 * Turns one movie clip asked for on the command line into project frames. It reads the movie's
 * length, clamps the clip to it and builds the sample times by count or by rate. Each decoded
 * frame then reaches the project through the extraction callback. Any failure prints a message on
 * err and answers false.
 */
#include "ZGCliMovie.h"

#include "Model/ZGDataManager.h"
#include "Video/ZGVideoAsset.h"
#include "Video/ZGVideoExtraction.h"
#include "Video/ZGVideoTimeLists.h"

bool ZGAddCliMovieFrames(const ZGCliVideo &video, qint64 defaultRate, ZGDataManager &project, std::FILE *err)
{
    QString error;
    const auto asset = ZGLoadVideoAsset(video.path, &error);
    if (!asset) {
        std::fprintf(err, "loopsmith-cli: cannot read the movie %s: %s\n", qPrintable(video.path), qPrintable(error));
        return false;
    }
    const double length = asset->duration.seconds();
    // Both ends are clamped to the movie's length. For a 5 s movie, --clip 3-8 samples 3 to 5 s,
    // while --clip 6- gives start 5 and end 5, which the next check refuses.
    const double start = std::min(video.clipStart, length);
    const double end = std::min(video.clipEnd.value_or(length), length);
    if (end <= start) {
        std::fprintf(err, "loopsmith-cli: the clip %g-%g s lies outside the movie %s (%.2f s long)\n", video.clipStart,
                     video.clipEnd.value_or(length), qPrintable(video.path), length);
        return false;
    }
    // A count spreads that many times over the clip; otherwise the rate sets the times per second,
    // falling back to the default rate when none was given.
    const QList<ZGMediaTime> times = video.count ? ZGTimesOfCount(start, end, asset->duration, *video.count)
                                                 : ZGTimesWithRate(start, end, asset->duration,
                                                                   video.rate.value_or(defaultRate));
    // Only the rate path warns here, because the parser already keeps a count within
    // kZGMaxSampleTimes; reaching that size with a rate means the list was cut short.
    if (!video.count && times.size() >= kZGMaxSampleTimes)
        std::fprintf(err, "loopsmith-cli: the clip of %s gives more frames than the %lld taken at most; the rest is left out\n",
                     qPrintable(video.path), static_cast<long long>(kZGMaxSampleTimes));
    ZGVideoExtractionCallbacks callbacks;
    // Answering true lets extraction go on with the next time.
    callbacks.add = [&project](std::shared_ptr<ZGImageBrowserItem> item) {
        project.addItem(item);
        return true;
    };
    // The clip start is converted to a media time in the movie's own time scale.
    const ZGVideoExtractionResult result = ZGExtractVideoFrames(
        video.path, times, ZGMediaTime::fromSeconds(start, asset->duration.scale), callbacks);
    if (!result.opened) {
        std::fprintf(err, "loopsmith-cli: cannot read the movie %s: %s\n", qPrintable(video.path),
                     qPrintable(result.error));
        return false;
    }
    // A movie that opens but yields no frame still fails, since the project would get nothing from
    // it.
    if (result.added == 0) {
        std::fprintf(err, "loopsmith-cli: no frame could be decoded from the movie %s\n", qPrintable(video.path));
        return false;
    }
    // Skipped times only warn: the decoded frames stay in the project and the answer is true.
    if (result.skipped > 0)
        std::fprintf(err, "loopsmith-cli: %lld times of %s had no picture and were skipped\n",
                     static_cast<long long>(result.skipped), qPrintable(video.path));
    return true;
}
