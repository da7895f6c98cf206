/*
 * Checks that sticker discovery walks a folder recursively, keeps only pictures and returns them
 * as path-backed items, and that the default collection is the Stickers folder under the resource
 * root named by an environment variable.
 */
#include "Overlays/ZGStickers.h"
#include "ZGTestFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ZGStickers, ListsEveryPictureBelowTheFolderAsPathItems)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath("Stickers");
    ASSERT_TRUE(QDir().mkpath(folder + "/animals/cats"));
    ASSERT_TRUE(ZGStickerLikeImage(QSize(32, 32)).save(folder + "/star.png"));
    ASSERT_TRUE(ZGStickerLikeImage(QSize(32, 32)).save(folder + "/animals/cats/cat.png"));
    // A text file among the pictures shows that non-pictures are skipped.
    QFile notes(folder + "/animals/README.txt");
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a sticker");
    notes.close();

    QStringList paths;
    for (const auto &item : ZGStickerItems(folder)) {
        EXPECT_EQ(item->repType(), ZGImageRepType::Path);
        paths.append(item->path());
    }
    // Sorted first, because the item order is not part of the contract.
    paths.sort();
    EXPECT_EQ(paths, QStringList({folder + "/animals/cats/cat.png", folder + "/star.png"}));

    // A missing folder and an empty path both give an empty list rather than an error.
    EXPECT_TRUE(ZGStickerItems(dir.filePath("missing")).isEmpty());
    EXPECT_TRUE(ZGStickerItems(QString()).isEmpty());
}

TEST(ZGStickers, TheCollectionIsTheResourceFolderStickers)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir().mkpath(dir.filePath("Stickers")));
    ASSERT_TRUE(ZGStickerLikeImage(QSize(16, 16)).save(dir.filePath("Stickers/only.png")));
    // Saved so the test's override can be undone afterwards.
    const QByteArray previous = qgetenv("LOOPSMITH_RESOURCES");
    qputenv("LOOPSMITH_RESOURCES", QFile::encodeName(dir.path()));
    const QString folder = ZGStickersFolder();
    const auto items = ZGStickerItems();
    // The variable is restored before any ASSERT runs, because a failing ASSERT returns early and
    // would leave the override in place for later tests.
    if (previous.isEmpty())
        qunsetenv("LOOPSMITH_RESOURCES");
    else
        qputenv("LOOPSMITH_RESOURCES", previous);

    EXPECT_EQ(folder, dir.filePath("Stickers"));
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first()->path(), dir.filePath("Stickers") + "/only.png");
}

} // namespace
