/*
 * Checks that ZGPlayTimeText turns a per-frame delay and a frame count into the play-time text,
 * with each case's expected string fixing which units appear and how rounding carries into them.
 */
#include "Export/ZGPlayTime.h"

#include <gtest/gtest.h>

namespace {

// One case: the name that labels the generated test, the delay in seconds per frame, the number of
// frames and the exact text expected.
struct PlayTimeCase {
    const char *name;
    double delay;
    qint64 frames;
    const char *expected;
};

class ZGPlayTimeTest : public testing::TestWithParam<PlayTimeCase> {};

// Each instantiated case runs this body once, comparing as std::string so a mismatch prints both
// texts in full.
TEST_P(ZGPlayTimeTest, ShowsOnlyTheUnitsInUse)
{
    const PlayTimeCase &c = GetParam();
    EXPECT_EQ(ZGPlayTimeText(c.delay, c.frames).toStdString(), c.expected);
}

// The last argument turns each case's name into the test's label, so every name must be unique and
// made of letters, digits and underscores only; NoFrames shows that zero frames give zero time
// whatever the delay.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZGPlayTimeTest,
    testing::Values(
        PlayTimeCase{"SecondsAndHundredths", 1.5, 1, "01.50s"},
        PlayTimeCase{"MinutesShown", 75.25, 1, "01:15.25s"},
        PlayTimeCase{"HoursShownZeroMinutesLeftOut", 3605, 1, "01:05.00s"},
        PlayTimeCase{"TwelveTenths", 0.1, 12, "01.20s"},
        // The registered delay is the float 0.1, slightly more than a tenth.
        PlayTimeCase{"TwelveFloatTenths", double(0.1f), 12, "01.20s"},
        PlayTimeCase{"ThirtyFramesPerSecond", 1.0 / 30, 30, "01.00s"},
        PlayTimeCase{"HundredthsCarryIntoSeconds", 2.996, 1, "03.00s"},
        PlayTimeCase{"CarryReachesTheMinute", 59.999, 1, "01:00.00s"},
        PlayTimeCase{"WholeDaysDropped", 86400 + 61, 1, "01:01.00s"},
        PlayTimeCase{"NoFrames", 0.1, 0, "00.00s"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
