/*
 * Tests for ZGImageBrowserItem: how its factories derive path, key and title from a file path and
 * picture number, how the representation follows the rep type, and how the UID tracks the held
 * picture. Each test builds its own item, so no state is shared between tests.
 */
#include "Model/ZGImageBrowserItem.h"

#include <gtest/gtest.h>

namespace {

QImage filled(const QColor &colour)
{
    // A tiny image is enough, because the tests compare image identity and never pixel content.
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

TEST(ZGImageBrowserItem, PicturesOfAFileGetNumberedMadeUpPaths)
{
    for (qint64 number = 1; number <= 12; ++number) {
        const auto item = ZGImageBrowserItem::forPictureOfFile("/p/cat.gif", number, filled(Qt::red));
        const QString name = QStringLiteral("cat_frame%1").arg(number, 2, 10, QChar('0'));
        EXPECT_EQ(item->path(), "/p/cat.gif/" + name);
        EXPECT_EQ(item->imageKey(), name);
        EXPECT_EQ(item->imageTitle(), name);
        EXPECT_EQ(item->repType(), ZGImageRepType::CGImage);
    }
    EXPECT_EQ(ZGImageBrowserItem::forPictureOfFile("/p/cat.gif", 100, {})->imageKey(), "cat_frame100");
    // Only the last extension is dropped, so "my.clip.mov" gives the stem "my.clip", and number 0
    // pads to "_00".
    EXPECT_EQ(ZGImageBrowserItem::forVideoSample("/v/my.clip.mov", 0, {})->path(), "/v/my.clip.mov/my.clip_00");
    // A path holding "%1" is taken as it stands.
    EXPECT_EQ(ZGImageBrowserItem::forPictureOfFile("/p/100%1.gif", 2, {})->imageKey(), "100%1_frame02");
}

TEST(ZGImageBrowserItem, TitleAndKeyComeFromThePathUnlessATitleIsSet)
{
    const auto item = ZGImageBrowserItem::forFile("/a/b/photo.jpg");
    EXPECT_EQ(item->imageTitle(), "photo");
    EXPECT_EQ(item->imageKey(), "photo.jpg");
    EXPECT_TRUE(item->imageSubtitle().isNull());
    item->setTitle("3");
    EXPECT_EQ(item->imageTitle(), "3");
    item->setPath("/a/.hidden");
    EXPECT_EQ(item->imageKey(), ".hidden");
}

TEST(ZGImageBrowserItem, RepresentationFollowsTheType)
{
    ZGImageBrowserItem item;
    EXPECT_EQ(item.imageRepresentationType(), ZGImageRepType::NSImage);
    const QImage image = filled(Qt::red);
    const QImage cgimage = filled(Qt::blue);
    item.setImage(image);
    item.setCgimage(cgimage);
    item.setPath("/s/sticker.png");
    // Comparing cacheKey checks that the very image that was set comes back, not just an equal
    // copy.
    EXPECT_EQ(item.imageRepresentation().value<QImage>().cacheKey(), image.cacheKey());
    item.setRepType(ZGImageRepType::CGImage);
    EXPECT_EQ(item.imageRepresentation().value<QImage>().cacheKey(), cgimage.cacheKey());
    item.setRepType(ZGImageRepType::Path);
    EXPECT_EQ(item.imageRepresentation().toString(), "/s/sticker.png");
}

TEST(ZGImageBrowserItem, ReplacingThePictureChangesTheIdentity)
{
    const auto item = ZGImageBrowserItem::forPictureOfFile("/p/cat.gif", 1, filled(Qt::red));
    const QString before = item->imageUID();
    EXPECT_TRUE(before.endsWith("_/p/cat.gif/cat_frame01"));
    EXPECT_EQ(item->imageUID(), before);
    // A fresh image with the same colour still changes the UID, so the UID depends on which image
    // is held, not on its pixels.
    item->setCgimage(filled(Qt::red));
    EXPECT_NE(item->imageUID(), before);

    item->setRepType(ZGImageRepType::Path);
    // With the Path type the UID is the bare path, with no prefix.
    EXPECT_EQ(item->imageUID(), "/p/cat.gif/cat_frame01");
}

} // namespace
