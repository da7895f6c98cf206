// The sample times of a movie's clip, with hostile clip ends, durations, time
// scales, rates and counts.
#include "Platform/ZGServices.h"
#include "Video/ZGVideoTimeLists.h"
#include "ZGFuzzSupport.h"

#include <cstring>

namespace {

template<typename T>
T take(const uint8_t *&data, size_t &size)
{
    T value{};
    const size_t n = std::min(size, sizeof(T));
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

void checkList(const QList<ZGMediaTime> &times, const ZGMediaTime &duration)
{
    ZG_FUZZ_EXPECT(times.size() <= kZGMaxSampleTimes);
    for (const ZGMediaTime &time : times)
        ZG_FUZZ_EXPECT(time.scale == duration.scale || time == duration || duration.scale <= 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const double start = take<double>(data, size);
    const double end = take<double>(data, size);
    const ZGMediaTime duration{take<qint64>(data, size), take<qint32>(data, size)};
    // Rates and counts come as a byte of magnitude and the rest: small and huge alike.
    const uint8_t shift = take<uint8_t>(data, size) % 64;
    const qint64 number = take<qint64>(data, size) >> shift;
    checkList(ZGTimesWithRate(start, end, duration, number), duration);
    checkList(ZGTimesOfCount(start, end, duration, number), duration);
    ZGFormatDuration(start);
    ZGFormatDuration(duration.seconds());
    return 0;
}
