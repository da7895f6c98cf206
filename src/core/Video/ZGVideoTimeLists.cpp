/*
 * Builds lists of sample times for a clip, in the movie duration's time scale, either by samples
 * per second or by total count. Both functions reject clip bounds whose unit values are not finite
 * or are too large, and they stop at kZGMaxSampleTimes.
 */
#include "ZGVideoTimeLists.h"

#include <algorithm>
#include <cmath>

namespace {

// Times in units stay well inside 64 bits, so that sums of them cannot overflow; a
// movie claiming more is broken.
constexpr double kMaxUnits = 4.0e18;

bool representable(double units)
{
    return std::isfinite(units) && std::fabs(units) < kMaxUnits;
}

} // namespace

// With scale 600, rate 30 and a clip of 0–1.5 s, step is 20 and endUnits is 900. Second 0 gives
// 0…580, and second 1 gives 600…880. Then 900 reaches the end and the duration is appended. The
// step truncates, so with scale 1000 and rate 3 the samples are 0, 333 and 666, then 1000.
QList<ZGMediaTime> ZGTimesWithRate(double clipStart, double clipEnd, const ZGMediaTime &duration, qint64 rate)
{
    QList<ZGMediaTime> times;
    const qint32 scale = duration.scale;
    const double span = clipEnd - clipStart;
    if (rate <= 0 || !(span > 0) || scale <= 0)
        return times;
    const double endFloor = std::floor(clipEnd * scale);
    const double startFloor = std::floor(clipStart * scale);
    if (!representable(endFloor) || !representable(startFloor))
        return times;
    const qint64 endUnits = qint64(endFloor);
    const qint64 startUnits = qint64(startFloor);
    const qint64 step = scale / rate;
    for (qint64 second = 0;; ++second) {
        for (qint64 i = 0; i < rate; ++i) {
            if (times.size() >= kZGMaxSampleTimes)
                return times;
            const qint64 units = startUnits + second * scale + i * step;
            if (units >= endUnits) {
                times.append(duration);
                return times;
            }
            times.append({units, scale});
        }
        // The outer loop ends after the last second that still lies within the clip's span.
        if (!(span > double(second + 1)))
            return times;
    }
}

// With scale 600, a clip of 0–10 s and count 5, step is 1200 and the list is 0, 1200, 2400, 3600
// and then the duration. t accumulates from the untruncated start. A count of 2 gives the start
// and the duration.
QList<ZGMediaTime> ZGTimesOfCount(double clipStart, double clipEnd, const ZGMediaTime &duration, qint64 count)
{
    QList<ZGMediaTime> times;
    const qint32 scale = std::max(0, duration.scale);
    const double start = std::trunc(clipStart * scale);
    const double interval = std::trunc(scale * (clipEnd - clipStart));
    if (!representable(start) || !representable(interval))
        return times;
    // The cap is applied first, so the start, the middle samples and the duration stay within
    // kZGMaxSampleTimes.
    count = std::min(count, kZGMaxSampleTimes);
    times.append({qint64(start), scale});
    if (count >= 3) {
        const double step = interval / double(count);
        double t = clipStart * scale;
        for (qint64 i = 0; i < count - 2; ++i) {
            t += step;
            times.append({qint64(std::trunc(t)), scale});
        }
    }
    if (times.size() < count)
        times.append(duration);
    return times;
}
