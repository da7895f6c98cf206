/*
 * Checks, on the shared data manager, that clearing the changed flag keeps the recorded GIF path
 * while setting it empties that path, and that the flag reads back each time.
 */
#include "Model/ZGDataManager.h"
#include "Model/ZGProjectChanged.h"

#include <gtest/gtest.h>

TEST(ZGProjectChanged, MarkingChangedForgetsTheWrittenGifAndSavedKeepsIt)
{
    ZGDataManager &project = ZGDataManager::dataManager();
    EXPECT_FALSE(ZGProjectChanged());
    project.setGifPath("/tmp/temporary.gif");
    ZGSetProjectChanged(false);
    EXPECT_EQ(project.gifPath(), "/tmp/temporary.gif");
    ZGSetProjectChanged(true);
    EXPECT_TRUE(ZGProjectChanged());
    EXPECT_TRUE(project.gifPath().isEmpty());
    ZGSetProjectChanged(false);
    EXPECT_FALSE(ZGProjectChanged());
}
