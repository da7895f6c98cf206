/*
 * Checks that ZGTimesWithRate and ZGTimesOfCount list sample times between a clip's start and end
 * in seconds, as ZGMediaTime values on a scale of 600. Parameterised worked examples carry the
 * expected values, built with range where they are evenly spaced. A separate test feeds clips and
 * durations a broken movie may claim and checks only the list's length against kZGMaxSampleTimes.
 */
#include "Video/ZGVideoTimeLists.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

QList<qint64> valuesOf(const QList<ZGMediaTime> &times)
{
    QList<qint64> values;
    for (const ZGMediaTime &t : times)
        values.append(t.value);
    return values;
}

QList<qint64> range(qint64 from, qint64 to, qint64 step)
{
    QList<qint64> values;
    // The end is included: range(0, 1440, 60) gives 25 values.
    for (qint64 v = from; v <= to; v += step)
        values.append(v);
    return values;
}

struct TimeListCase
{
    const char *name;
    bool byRate;
    double start, end;
    qint64 durationUnits;
    qint64 rateOrCount;
    QList<qint64> expected;
};

class ZGVideoTimeListsTest : public testing::TestWithParam<TimeListCase>
{
};

TEST_P(ZGVideoTimeListsTest, ListsTheSampleTimes)
{
    const TimeListCase &c = GetParam();
    // Durations are in units of 1/600 s, so 6000 is a 10 s movie.
    const ZGMediaTime duration{c.durationUnits, 600};
    // rateOrCount is a rate per second for the first function and a count for the second.
    const QList<ZGMediaTime> times = c.byRate ? ZGTimesWithRate(c.start, c.end, duration, c.rateOrCount)
                                              : ZGTimesOfCount(c.start, c.end, duration, c.rateOrCount);
    EXPECT_EQ(valuesOf(times), c.expected);
    for (const ZGMediaTime &t : times)
        EXPECT_EQ(t.scale, 600);
}

QList<qint64> rateSevenOverTwoSeconds()
{
    // At 7 per second, 600 / 7 ≈ 85.7 is truncated to steps of 85, giving 0 to 510; the next
    // second restarts at 600, so the last gap of each second is 90.
    QList<qint64> values = range(0, 510, 85) + range(600, 1110, 85);
    return values;
}

// Worked examples: 1.5 s to 2 s at 4 per second steps by 150 from 900, then ends on 6000; count 5
// over 1 s to 3 s splits 1200 units into steps of 240 from 600; count 7 over one second gives 0,
// 85.71, 171.43… truncated to 0, 85, 171.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, ZGVideoTimeListsTest,
    testing::Values(
        // A cut-short last second ends with the movie's whole duration.
        TimeListCase{"RateClipEndsMidSecond", true, 0, 2.5, 6000, 10, range(0, 1440, 60) << 6000},
        TimeListCase{"RateClipOfWholeSeconds", true, 0, 2.0, 6000, 10, range(0, 1140, 60)},
        // T is not a multiple of 7: the last gap of each second is longer.
        TimeListCase{"RateSevenKeepsSecondsApart", true, 0, 2.0, 6000, 7, rateSevenOverTwoSeconds()},
        TimeListCase{"RateThirtyOverTenSeconds", true, 0, 10.0, 6000, 30, range(0, 5980, 20)},
        TimeListCase{"RateFromClipStart", true, 1.5, 2.0, 6000, 4, {900, 1050, 6000}},
        TimeListCase{"RateZeroIsEmpty", true, 0, 2.0, 6000, 0, {}},
        TimeListCase{"RateEmptyClipIsEmpty", true, 3.0, 3.0, 6000, 10, {}},
        // Divided by the count, not count − 1, and ending on the movie's duration.
        TimeListCase{"CountFive", false, 1.0, 3.0, 60000, 5, {600, 840, 1080, 1320, 60000}},
        TimeListCase{"CountOne", false, 1.0, 3.0, 6000, 1, {600}},
        TimeListCase{"CountTwo", false, 1.0, 3.0, 6000, 2, {600, 6000}},
        TimeListCase{"CountZeroGivesTheStart", false, 0.5, 3.0, 6000, 0, {300}},
        // Accumulated in floating point; only the appended values are truncated.
        TimeListCase{"CountTruncatesEachValue", false, 0.0, 1.0, 6000, 7, {0, 85, 171, 257, 342, 428, 6000}}),
    [](const testing::TestParamInfo<TimeListCase> &info) { return std::string(info.param.name); });

TEST(ZGVideoTimeLists, MaximumFrameCountOfATenSecondMovieIsThreeHundred)
{
    // At 30 per second the step is 20 units, so 10 s gives 300 values, the last 5980 / 600 ≈
    // 9.9667 s.
    const QList<ZGMediaTime> times = ZGTimesWithRate(0, 10.0, {6000, 600}, 30);
    ASSERT_EQ(times.size(), 300);
    EXPECT_NEAR(times.last().seconds(), 9.9667, 1e-4);
}

} // namespace

// Clips and durations a broken movie may claim: the lists stay finite, at most
// kZGMaxSampleTimes long.
TEST(ZGVideoTimeLists, HostileClipsGiveBoundedLists)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr qint64 huge = std::numeric_limits<qint64>::max();
    constexpr qint32 widestScale = std::numeric_limits<qint32>::max();
    struct Case
    {
        const char *name;
        bool byRate;
        double start, end;
        ZGMediaTime duration;
        qint64 rateOrCount;
        qint64 size;
    };
    // For example, 5e9 s at a scale of about 2.1e9 is about 1.1e19 units, past the 64-bit limit of
    // about 9.2e18, so the list is empty; a trillion seconds at 30 per second would give 3e13
    // times and is cut at the cap.
    const Case cases[] = {
        {"end beyond 64-bit units", true, 0, 1e300, {1, 600}, 10, 0},
        {"end beyond 64-bit units by count", false, 0, 1e300, {1, 600}, 10, 0},
        {"start not a number", true, nan, 2.0, {1200, 600}, 10, 0},
        {"start not a number by count", false, nan, 2.0, {1200, 600}, 5, 0},
        {"infinite end", true, 0, inf, {1200, 600}, 10, 0},
        {"widest scale, ages long", true, 0, 5e9, {1, widestScale}, 10, 0},
        {"a rate faster than the scale", true, 0, 1.0, {600, 600}, huge, kZGMaxSampleTimes},
        {"a movie of a trillion seconds", true, 0, 1e12, {1000000000000000, 1000}, 30, kZGMaxSampleTimes},
        {"a count beyond any movie", false, 0, 10.0, {6000, 600}, huge, kZGMaxSampleTimes},
    };
    // Only the length is checked, since hostile values have no meaningful expected times.
    for (const Case &c : cases) {
        const QList<ZGMediaTime> times = c.byRate ? ZGTimesWithRate(c.start, c.end, c.duration, c.rateOrCount)
                                                  : ZGTimesOfCount(c.start, c.end, c.duration, c.rateOrCount);
        EXPECT_EQ(times.size(), c.size) << c.name;
    }
}
