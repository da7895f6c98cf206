// Copies of GIFs for the clipboard: where they go, what the clipboard offers, and
// the week after which they are removed.
#include "Sharing/ZGSharedGifs.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

namespace {

// An ASSERT here returns only from this helper, not from the calling test. The flush comes before
// setFileTime so that data written later at close cannot move the modification time again.
void writeFile(const QString &path, const QByteArray &bytes, const QDateTime &changed = QDateTime())
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.flush();
    if (changed.isValid())
        file.setFileTime(changed, QFileDevice::FileModificationTime);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file yields empty bytes, so it never matches the expected content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ZGSharedGifs, CopyLivesInTheCacheFolderWithTheSameBytes)
{
    QTemporaryDir dir;
    const QString gif = dir.filePath(QStringLiteral("temporary.gif"));
    writeFile(gif, "GIF89a-first");
    const QString first = ZGCopyGifForSharing(gif);
    // Copying the same source twice must give two distinct paths.
    const QString second = ZGCopyGifForSharing(gif);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_NE(first, second) << "each share gets its own copy";
    EXPECT_TRUE(first.startsWith(ZGSharedGifsFolder() + QLatin1Char('/')));
    EXPECT_EQ(readFile(first), "GIF89a-first");
    // Removing the source shows that the copy holds its own bytes.
    QFile::remove(gif);
    EXPECT_EQ(readFile(second), "GIF89a-first") << "the copy outlives the written GIF";

    QString error;
    // A missing source yields an empty path and fills the error text.
    EXPECT_TRUE(ZGCopyGifForSharing(dir.filePath(QStringLiteral("missing.gif")), &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

TEST(ZGSharedGifs, CopiesOlderThanAWeekArePruned)
{
    QTemporaryDir dir;
    const QDateTime now = QDateTime::currentDateTime();
    // At 8 days this file is past the week; "recent.gif" at 6 days is within it. The 30-day .txt
    // file checks that pruning looks only at GIFs.
    writeFile(dir.filePath("old.gif"), "x", now.addDays(-8));
    writeFile(dir.filePath("recent.gif"), "x", now.addDays(-6));
    writeFile(dir.filePath("notes.txt"), "x", now.addDays(-30));
    // "now" is passed in explicitly, so the ages above are measured against the same instant.
    ZGPruneSharedGifs(dir.path(), now);
    EXPECT_FALSE(QFile::exists(dir.filePath("old.gif")));
    EXPECT_TRUE(QFile::exists(dir.filePath("recent.gif")));
    EXPECT_TRUE(QFile::exists(dir.filePath("notes.txt"))) << "only GIFs are ours to remove";
}

TEST(ZGSharedGifs, ClipboardOffersTheFileNotItsBytes)
{
    QTemporaryDir dir;
    const QString gif = dir.filePath(QStringLiteral("a b.gif"));
    writeFile(gif, "GIF89a");
    // The caller owns the returned QMimeData, so unique_ptr deletes it.
    const std::unique_ptr<QMimeData> data(ZGGifFileMimeData(gif));
    const QUrl url = QUrl::fromLocalFile(gif);
    EXPECT_EQ(data->urls(), QList<QUrl>{url});
    EXPECT_TRUE(data->hasFormat(QStringLiteral("text/uri-list")));
    // The GNOME format is "copy", a newline, then the encoded URL, so the blank in "a b.gif"
    // appears as %20.
    EXPECT_EQ(data->data(QStringLiteral("x-special/gnome-copied-files")), "copy\n" + url.toEncoded());
    EXPECT_FALSE(data->hasFormat(QStringLiteral("image/gif")));
    EXPECT_FALSE(data->hasImage());
}

} // namespace
