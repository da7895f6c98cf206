#include "Model/ZGDataManager.h"
#include "Model/ZGPhotoLoader.h"
#include "Platform/ZGPreferences.h"
#include "Platform/ZGUserDefaults.h"
#include "ZGTestFixtures.h"

#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Loaded
{
    ZGPhotoLoadResult result;
    QList<std::shared_ptr<ZGImageBrowserItem>> items;
};

Loaded load(const QString &path, int stopAfter = -1, const std::function<bool()> &cancelled = {})
{
    Loaded loaded;
    loaded.result = ZGLoadFramesFromFile(path, cancelled, [&](std::shared_ptr<ZGImageBrowserItem> item) {
        if (stopAfter >= 0 && loaded.items.size() >= stopAfter)
            return false;
        loaded.items.append(std::move(item));
        return true;
    });
    return loaded;
}

QList<QColor> colours(int n)
{
    QList<QColor> list;
    for (int i = 0; i < n; ++i)
        list.append(QColor::fromHsv(i * 30, 255, 255));
    return list;
}

} // namespace

TEST(ZGPhotoLoader, FilesBecomeFramesByTheirKind)
{
    QTemporaryDir dir;
    ASSERT_TRUE(ZGWriteSolidImage(dir.filePath("photo.jpg"), QSize(40, 30), Qt::red));
    ASSERT_TRUE(ZGWriteTestGif(dir.filePath("cat.gif"), colours(12), QSize(20, 10)));
    QFile::copy(dir.filePath("cat.gif"), dir.filePath("cat.GIF"));
    {
        QPdfWriter pdf(dir.filePath("doc.PDF"));
        QPainter p(&pdf);
        p.drawText(100, 100, "page");
    }
    QFile text(dir.filePath("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    QDir(dir.path()).mkdir("folder.png");

    const Loaded photo = load(dir.filePath("photo.jpg"));
    ASSERT_EQ(photo.items.size(), 1);
    EXPECT_EQ(photo.items[0]->repType(), ZGImageRepType::Path);
    EXPECT_EQ(photo.items[0]->path(), dir.filePath("photo.jpg"));

    const Loaded gif = load(dir.filePath("cat.gif"));
    ASSERT_EQ(gif.items.size(), 12);
    EXPECT_EQ(gif.result.added, 12);
    EXPECT_EQ(gif.items[0]->path(), dir.filePath("cat.gif") + "/cat_frame01");
    EXPECT_EQ(gif.items[11]->imageKey(), "cat_frame12");
    EXPECT_EQ(gif.items[11]->repType(), ZGImageRepType::CGImage);
    EXPECT_EQ(gif.items[11]->cgimage().pixelColor(5, 5).rgb(), QColor::fromHsv(330, 255, 255).rgb());

    // The split is decided by the extension's exact case.
    EXPECT_EQ(load(dir.filePath("cat.GIF")).items.size(), 1);

    const Loaded pdf = load(dir.filePath("doc.PDF"));
    ASSERT_EQ(pdf.items.size(), 1);
    EXPECT_EQ(pdf.items[0]->repType(), ZGImageRepType::Path);

    for (const char *skipped : {"notes.txt", "folder.png", "missing.jpg"}) {
        const Loaded none = load(dir.filePath(skipped));
        EXPECT_TRUE(none.items.isEmpty()) << skipped;
        EXPECT_FALSE(none.result.recognised) << skipped;
    }
}

TEST(ZGPhotoLoader, StopsWhenAddingIsRefusedOrCancelled)
{
    QTemporaryDir dir;
    ASSERT_TRUE(ZGWriteTestGif(dir.filePath("cat.gif"), colours(12), QSize(20, 10)));
    EXPECT_EQ(load(dir.filePath("cat.gif"), 5).items.size(), 5);

    int asked = 0;
    const Loaded cancelled = load(dir.filePath("cat.gif"), -1, [&asked] { return ++asked > 3; });
    EXPECT_EQ(cancelled.items.size(), 3);
}

// Pictures far past what a frame shows: a 20,000 x 20,000 PNG (1.6 GB decoded) and a
// PDF whose first page is 200 x 200 inches are taken in at most 2000 pixels a side
// (or refused as unreadable, never decoded whole), and each in bounded time.
TEST(ZGPhotoLoader, HugePicturesComeInAtMostTwoThousandPixels)
{
    QTemporaryDir dir;
    const QString png = dir.filePath("huge.png");
    {
        QImage huge(20000, 20000, QImage::Format_Mono);
        ASSERT_FALSE(huge.isNull());
        huge.fill(1);
        ASSERT_TRUE(huge.save(png));
    }
    const QString pdf = dir.filePath("poster.pdf");
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QSizeF(200, 200), QPageSize::Inch));
        QPainter painter(&writer);
        painter.fillRect(QRect(0, 0, 100, 100), Qt::red);
    }
    for (const QString &path : {png, pdf}) {
        const Loaded loaded = load(path);
        EXPECT_TRUE(loaded.result.recognised) << path.toStdString();
        ASSERT_EQ(loaded.result.added, int(loaded.items.size()));
        const QImage picture = ZGCreateFramePicture(path);
        if (loaded.result.added == 0) {
            EXPECT_TRUE(picture.isNull()) << path.toStdString();
            ASSERT_TRUE(loaded.result.tooLarge) << path.toStdString() << " refused without saying why";
            EXPECT_EQ(loaded.result.tooLarge->size, QSize(20000, 20000));
            EXPECT_LT(loaded.result.tooLarge->maxPixels, 20000LL * 20000);
            continue;
        }
        EXPECT_FALSE(loaded.result.tooLarge) << path.toStdString();
        ASSERT_FALSE(picture.isNull()) << path.toStdString() << " added but not decoded";
        EXPECT_LE(std::max(picture.width(), picture.height()), kZGFrameMaxPixelSize) << path.toStdString();
    }
}

// Long multi-picture files come in picture by picture: each frame is handed on as
// soon as it is decoded, so the loader stops at once when cancelled, and a frame
// keeps only a small preview of its picture.
TEST(ZGPhotoLoader, LongFilesAreHandedOnPictureByPictureAndStopWhenCancelled)
{
    QTemporaryDir dir;
    const QString gif = dir.filePath("long.gif");
    const QString tiff = dir.filePath("long.tif");
    ASSERT_TRUE(ZGWriteLongGif(gif, 10000, QSize(1, 1)));
    ASSERT_TRUE(ZGWriteLongTiff(tiff, 2000, QSize(2, 1)));
    struct Case
    {
        QString path;
        int pictures;
        QString lastName;
    };
    for (const Case &c : {Case{gif, 10000, "long_frame10000"}, Case{tiff, 2000, "long_frame2000"}}) {
        const Loaded all = load(c.path);
        ASSERT_EQ(all.result.added, c.pictures) << c.path.toStdString();
        ASSERT_EQ(all.items.size(), c.pictures);
        EXPECT_EQ(all.items.last()->imageKey(), c.lastName);
        const int last = c.pictures - 1;
        EXPECT_EQ(all.items.last()->cgimage().pixelColor(0, 0).rgb(), ZGLongFileColour(last).rgb());
        ASSERT_TRUE(all.items.last()->filePicture());
        EXPECT_EQ(all.items.last()->filePicture()->index, last);

        // Cancelled after the 100th picture: not one more is decoded or handed on.
        int asked = 0;
        const Loaded cancelled = load(c.path, -1, [&asked] { return ++asked > 100; });
        EXPECT_EQ(cancelled.items.size(), 100) << c.path.toStdString();
        EXPECT_EQ(asked, 101);
    }
}

// A long GIF or TIFF of large pictures does not keep them all: the frames hold
// previews, the project's cache holds full pictures up to its limit, and a picture
// it dropped is decoded again from its file, picture by number.
TEST(ZGPhotoLoader, PicturesOfLongFilesStayWithinTheCacheAndDecodeAgain)
{
    QTemporaryDir dir;
    ZGUserDefaults store(dir.filePath("defaults.ini"));
    ZGRegisterDefaults(&store);
    const QSize size(400, 300);
    const QString gif = dir.filePath("big.gif");
    const QString tiff = dir.filePath("big.tif");
    ASSERT_TRUE(ZGWriteLongGif(gif, 40, size));
    ASSERT_TRUE(ZGWriteLongTiff(tiff, 40, size));
    for (const QString &path : {gif, tiff}) {
        ZGDataManager project(&store);
        const qint64 limit = 4 * 1024 * 1024; // about 8 of the 40 pictures
        project.setPictureCacheLimit(limit);
        const Loaded loaded = load(path);
        ASSERT_EQ(loaded.items.size(), 40) << path.toStdString();
        project.addItems(loaded.items);
        EXPECT_LE(project.pictureCacheBytes(), limit) << path.toStdString();
        for (const auto &item : loaded.items)
            EXPECT_LE(std::max(item->cgimage().width(), item->cgimage().height()),
                      ZGImageBrowserItem::kPreviewPixels);
        // Forward as a writer asks, then back.
        for (const int index : {0, 17, 18, 39, 17, 0}) {
            const QImage picture = project.pictureOfFrame(ZGFrameSource::of(*project.itemAtIndex(index)));
            ASSERT_EQ(picture.size(), size) << path.toStdString() << " picture " << index;
            EXPECT_EQ(picture.pixelColor(200, 150).rgb(), ZGLongFileColour(index).rgb())
                << path.toStdString() << " picture " << index;
        }
        EXPECT_LE(project.pictureCacheBytes(), limit);
    }
}
