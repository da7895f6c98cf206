#include "ZGVideoTimeLists.h"

#include <cmath>

QList<ZGMediaTime> ZGTimesWithRate(double clipStart, double clipEnd, const ZGMediaTime &duration, qint64 rate)
{
    QList<ZGMediaTime> times;
    const qint32 scale = duration.scale;
    const double span = clipEnd - clipStart;
    if (rate <= 0 || span <= 0 || scale <= 0)
        return times;
    const qint64 endUnits = qint64(std::floor(clipEnd * scale));
    const qint64 startUnits = qint64(std::floor(clipStart * scale));
    const qint64 step = scale / rate;
    for (qint64 second = 0;; ++second) {
        for (qint64 i = 0; i < rate; ++i) {
            const qint64 units = startUnits + second * scale + i * step;
            if (units >= endUnits) {
                times.append(duration);
                return times;
            }
            times.append({units, scale});
        }
        if (!(span > double(second + 1)))
            return times;
    }
}

QList<ZGMediaTime> ZGTimesOfCount(double clipStart, double clipEnd, const ZGMediaTime &duration, qint64 count)
{
    QList<ZGMediaTime> times;
    const qint32 scale = std::max(0, duration.scale);
    times.append({qint64(std::trunc(clipStart * scale)), scale});
    if (count >= 3) {
        const double interval = std::trunc(scale * (clipEnd - clipStart)) / double(count);
        double t = clipStart * scale;
        for (qint64 i = 0; i < count - 2; ++i) {
            t += interval;
            times.append({qint64(std::trunc(t)), scale});
        }
    }
    if (times.size() < count)
        times.append(duration);
    return times;
}
