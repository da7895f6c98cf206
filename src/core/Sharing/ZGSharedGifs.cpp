/*
 * Keeps a cache folder of GIF copies for sharing. ZGCopyGifForSharing finds the folder, prunes
 * copies older than kSharedGifMaxAgeDays, copies the GIF under a name built from the bundle name
 * and the current time, and stamps the copy with the current time. ZGGifFileMimeData wraps such a
 * path as clipboard data.
 */
#include "ZGSharedGifs.h"

#include "Platform/ZGBundleInfo.h"
#include "Platform/ZGServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QStandardPaths>
#include <QUrl>

QString ZGSharedGifsFolder()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // Without a writable cache location the folder is empty, which ZGCopyGifForSharing treats as
    // failure.
    return cache.isEmpty() ? QString() : cache + QStringLiteral("/Shared GIFs");
}

void ZGPruneSharedGifs(const QString &folder, const QDateTime &now)
{
    const QDateTime limit = now.addDays(-kSharedGifMaxAgeDays);
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.gif")}, QDir::Files);
    for (const QFileInfo &file : files) {
        // With now at noon on the 10th, a GIF last changed before noon on the 3rd is removed; a
        // failed removal is ignored.
        if (file.lastModified() < limit)
            QFile::remove(file.absoluteFilePath());
    }
}

QString ZGCopyGifForSharing(const QString &gif, QString *error)
{
    const QString folder = ZGSharedGifsFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        // error receives the folder path (possibly empty), not a message.
        if (error)
            *error = folder;
        return {};
    }
    ZGPruneSharedGifs(folder);
    const QString base = ZGBundleInfoValue(QStringLiteral("CFBundleName")) + QLatin1Char(' ')
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    const QString copy = ZGUniqueFilePath(folder, base, QStringLiteral("gif"));
    if (!QFile::copy(gif, copy)) {
        // error receives the path the copy was meant to have.
        if (error)
            *error = copy;
        return {};
    }
    // The copy is changed now, whatever time the original carries, so it is pruned
    // a week after sharing.
    QFile file(copy);
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
    return copy;
}

QMimeData *ZGGifFileMimeData(const QString &path)
{
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    auto *data = new QMimeData;
    data->setUrls({url});
    data->setData(QStringLiteral("x-special/gnome-copied-files"), "copy\n" + url.toEncoded());
    return data;
}
