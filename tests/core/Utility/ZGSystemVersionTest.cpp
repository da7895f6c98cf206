/*
 * Tests the system version helpers through the override ZGSetSystemVersionForTesting, which
 * TearDown clears so later tests see the real version again.
 */
#include "Platform/ZGSystemVersion.h"

#include <QSysInfo>
#include <gtest/gtest.h>

namespace {

class ZGSystemVersion : public testing::Test {
protected:
    void TearDown() override { ZGSetSystemVersionForTesting(QString()); }
};

// The wanted number's fraction is read as the minor version, so 10.7 means minor 7 even though the
// double is not exact. A version without a minor part counts as minor 0.
TEST_F(ZGSystemVersion, AtLeastComparesMajorThenMinor)
{
    const struct {
        const char *system;
        double wanted;
        bool expected;
    } cases[] = {
        {"10.8", 10.8, true},   {"10.9", 10.8, true},   {"11.0", 10.8, true},
        {"10.7", 10.8, false},  {"9.9", 10.8, false},   {"10.8.5", 10.8, true},
        {"10.7.5", 10.7, true}, {"10.6.8", 10.7, false}, // 10.7 must not read as minor 6
        {"10.1", 10.2, false},  {"12", 10.8, true},     {"12", 12, true},
        {"12", 12.1, false},
    };
    for (const auto &c : cases) {
        ZGSetSystemVersionForTesting(QString::fromLatin1(c.system));
        EXPECT_EQ(ZGSystemVersionAtLeast(c.wanted), c.expected) << c.system << " >= " << c.wanted;
    }
}

// Missing parts become 0 and leading zeros are dropped (22.04 gives 22.4.0). A non-numeric version
// gives 0.0.0, and a fourth part is cut off.
TEST_F(ZGSystemVersion, StringHasThreeParts)
{
    const struct {
        const char *system;
        const char *expected;
    } cases[] = {{"10.9.5", "10.9.5"}, {"12", "12.0.0"}, {"22.04", "22.4.0"}, {"rolling", "0.0.0"},
                 {"1.2.3.4", "1.2.3"}};
    for (const auto &c : cases) {
        ZGSetSystemVersionForTesting(QString::fromLatin1(c.system));
        EXPECT_EQ(ZGSystemVersionString(), QString::fromLatin1(c.expected)) << c.system;
    }
}

TEST_F(ZGSystemVersion, EmptyOverrideReturnsToRealSystem)
{
    ZGSetSystemVersionForTesting("1.2.3");
    ZGSetSystemVersionForTesting(QString());
    // Only the major number is compared with QSysInfo, so the test does not depend on how the real
    // version string is formatted.
    const uint realMajor = QSysInfo::productVersion().section(QLatin1Char('.'), 0, 0).toUInt();
    EXPECT_NE(ZGSystemVersionString(), "1.2.3");
    EXPECT_EQ(ZGSystemVersionString().section(QLatin1Char('.'), 0, 0).toUInt(), realMajor);
}

} // namespace
