#include "Model/ZGDataManager.h"
#include "Platform/ZGPreferences.h"
#include "Platform/ZGUserDefaults.h"
#include "Video/ZGAssetImageGenerator.h"
#include "Video/ZGVideoExtraction.h"
#include "Video/ZGVideoTimeLists.h"
#include "ZGTestMovies.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Movie frames whose pictures left the bounded cache come back from the movie
// exactly as they were extracted, in any order and from several threads at once.
TEST(ZGVideoPictureCache, BoundIsHonouredAndPicturesComeBackTheSame)
{
    QTemporaryDir dir;
    ZGTestMovie movie;
    movie.size = QSize(320, 240);
    movie.frames = 60;
    const QString path = dir.filePath(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(ZGWriteTestMovie(path, movie));
    const ZGMediaTime duration = ZGLoadVideoAsset(path)->duration;
    const QList<ZGMediaTime> times = ZGTimesOfCount(0, duration.seconds(), duration, 20);

    ZGUserDefaults store(dir.filePath(QStringLiteral("defaults.ini")));
    ZGRegisterDefaults(&store);
    ZGDataManager project(&store);
    EXPECT_EQ(project.pictureCacheLimit(), qint64(1024) * 1024 * 1024);
    const qint64 pictureBytes = 320 * 240 * 4;
    project.setPictureCacheLimit(3 * pictureBytes + 1024);

    QList<QImage> extracted;
    ZGVideoExtractionCallbacks callbacks;
    callbacks.add = [&](std::shared_ptr<ZGImageBrowserItem> item) {
        // The item itself keeps only a small preview.
        EXPECT_LE(std::max(item->cgimage().width(), item->cgimage().height()),
                  ZGImageBrowserItem::kPreviewPixels);
        project.addItem(item);
        extracted.append(project.cacheAtIndex(project.photoCount() - 1));
        return true;
    };
    ASSERT_EQ(ZGExtractVideoFrames(path, times, {0, duration.scale}, callbacks).added, 20);
    EXPECT_LE(project.pictureCacheBytes(), project.pictureCacheLimit());

    // In order, backwards, and from two threads at once.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(project.cacheAtIndex(i), extracted.at(i)) << "frame " << i;
    for (int i = 19; i >= 0; --i)
        EXPECT_EQ(project.cacheAtIndex(i), extracted.at(i)) << "frame " << i;
    std::atomic<int> mismatches{0};
    auto readAll = [&] {
        for (int i = 0; i < 20; ++i)
            mismatches += project.cacheAtIndex(i) != extracted.at(i);
    };
    std::thread other(readAll);
    readAll();
    other.join();
    EXPECT_EQ(mismatches, 0);
    EXPECT_LE(project.pictureCacheBytes(), project.pictureCacheLimit());
}

} // namespace
