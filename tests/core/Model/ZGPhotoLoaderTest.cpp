#include "Model/ZGPhotoLoader.h"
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
            continue;
        }
        ASSERT_FALSE(picture.isNull()) << path.toStdString() << " added but not decoded";
        EXPECT_LE(std::max(picture.width(), picture.height()), kZGFrameMaxPixelSize) << path.toStdString();
    }
}
