/*
 * Checks ZGCacheManager, which answers pictures by file path. A file is read once and then
 * answered from memory until it is removed by path or the cache is cleared. A missing file answers
 * a null picture and is read again on the next request. A byte limit given to the constructor
 * drops older pictures.
 */
#include "Model/ZGCacheManager.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Writes a one-colour picture whose format QImage::save takes from the file's extension; returns
// false if saving fails.
bool writePicture(const QString &path, QSize size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path);
}

TEST(ZGCacheManager, LoadsEachFileOnceUntilDropped)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sticker.png");
    ASSERT_TRUE(writePicture(path, QSize(20, 10), Qt::red));
    ZGCacheManager cache;

    const QImage first = cache.imageWithPath(path);
    ASSERT_EQ(first.size(), QSize(20, 10));
    // The file changes on disk; the cached picture is answered until it is dropped.
    ASSERT_TRUE(writePicture(path, QSize(20, 10), Qt::blue));
    // An equal cacheKey shows that the same QImage data came back rather than a fresh read,
    // although the file on disk now holds blue.
    EXPECT_EQ(cache.imageWithPath(path).cacheKey(), first.cacheKey());
    cache.removeCacheWithPath(path);
    // After the path is dropped the next request reads the file again and sees the new colour.
    EXPECT_EQ(cache.imageWithPath(path).pixelColor(0, 0), QColor(Qt::blue));

    ASSERT_TRUE(writePicture(path, QSize(20, 10), Qt::green));
    cache.clearCache();
    EXPECT_EQ(cache.imageWithPath(path).pixelColor(0, 0), QColor(Qt::green));
}

TEST(ZGCacheManager, MissingFilesAnswerNullAndAreTriedAgain)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("later.png");
    ZGCacheManager cache;
    EXPECT_TRUE(cache.imageWithPath(path).isNull());
    EXPECT_TRUE(cache.imageWithPath(path).isNull());
    // An empty path also answers null.
    EXPECT_TRUE(cache.imageWithPath(QString()).isNull());
    ASSERT_TRUE(writePicture(path, QSize(5, 5), Qt::red));
    EXPECT_FALSE(cache.imageWithPath(path).isNull());
}

TEST(ZGCacheManager, DropsOldPicturesPastItsLimit)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.png");
    const QString b = dir.filePath("b.png");
    const QString huge = dir.filePath("huge.png");
    ASSERT_TRUE(writePicture(a, QSize(100, 100), Qt::red)); // about 40 KB decoded
    ASSERT_TRUE(writePicture(b, QSize(100, 100), Qt::blue));
    ASSERT_TRUE(writePicture(huge, QSize(200, 200), Qt::green));
    ZGCacheManager cache(64 * 1024);

    const QImage first = cache.imageWithPath(a);
    cache.imageWithPath(b);
    // Under a 64 KiB limit two pictures of about 40 KB cannot both stay, so loading b pushed a
    // out, and asking for a again gives a fresh copy with a new key.
    EXPECT_NE(cache.imageWithPath(a).cacheKey(), first.cacheKey());
    // A picture larger than the whole cache is still answered.
    EXPECT_EQ(cache.imageWithPath(huge).size(), QSize(200, 200));
}

} // namespace
