/*
 * Checks that bundle-info lookups return the application name or an empty value, and that
 * localized strings fall back to the key itself when missing.
 */
#include "Platform/ZGBundleInfo.h"
#include "Platform/ZGStrings.h"

#include <gtest/gtest.h>

TEST(ZGBundleInfo, AnswersNameAndMissingKeys)
{
    EXPECT_EQ(ZGBundleInfoValue("CFBundleName"), "Loopsmith");
    EXPECT_TRUE(ZGBundleInfoValue("NoSuchKey").isEmpty());
}

TEST(ZGStrings, LooksUpKeysAndFallsBackToTheKey)
{
    EXPECT_TRUE(ZGHasLocalizedString("FailedOpenURL"));
    EXPECT_NE(ZGLocalizedString("FailedOpenURL"), "FailedOpenURL");
    // The Rate string has a placeholder that takes the application name.
    EXPECT_EQ(ZGLocalizedString("Rate").arg("Loopsmith"), "Enjoying Loopsmith?");
    EXPECT_EQ(ZGLocalizedString("NoSuchKey"), "NoSuchKey");
}
