/*
 * Lists and classifies files. Two folder walks build path lists, the type checks defer to the
 * media-type helpers by MIME type, and one function maps extensions to bitmap types. Nothing here
 * keeps state between calls.
 */
#include "ZGFileUtility.h"

#include "Platform/ZGImageReader.h"
#include "Platform/ZGMediaTypes.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>

QStringList ZGListFilesWithExtension(const QString &folder, const QString &ext, bool recursive)
{
    QStringList paths;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return paths;
    // Both sides are lowered, so the extension match ignores case. Folders whose suffix matches
    // are listed too, since AllEntries includes them.
    const QString wanted = ext.toLower();
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot,
                    recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // Entries inside a hidden folder are hidden too.
        if (info.fileName().startsWith(QLatin1Char('.'))
            || QStringView(path).mid(folder.size()).contains(QLatin1String("/.")))
            continue;
        if (wanted == QLatin1String("*") || info.suffix().toLower() == wanted)
            paths.append(path);
    }
    return paths;
}

QString ZGFileSizeText(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    // Decimal units whatever system runs us, so a size reads the same everywhere.
    return QLocale().formattedDataSize(info.size(), 2, QLocale::DataSizeSIFormat);
}

QStringList ZGListImageFilesBelow(const QString &folder)
{
    QStringList paths;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return paths;
    const QDir base(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (ZGIsImageFile(path))
            paths.append(folder + QLatin1Char('/') + base.relativeFilePath(path));
    }
    return paths;
}

bool ZGIsImageFile(const QString &path)
{
    return ZGIsImageMimeType(ZGMimeTypeOfFile(path));
}

bool ZGContainsImageFile(const QStringList &paths)
{
    // False for an empty list.
    return std::any_of(paths.begin(), paths.end(), ZGIsImageFile);
}

bool ZGIsMovieFile(const QString &path)
{
    return ZGIsMovieMimeType(ZGMimeTypeOfFile(path));
}

bool ZGContainsMovieFile(const QStringList &paths)
{
    return std::any_of(paths.begin(), paths.end(), ZGIsMovieFile);
}

ZGBitmapType ZGBitmapTypeForPath(const QString &path)
{
    const QString ext = QFileInfo(path).suffix();
    // Case-sensitive and by last suffix only: photo.PNG, photo.jpeg and a.tif.gz all fall through
    // to JPEG.
    if (ext == QLatin1String("tiff") || ext == QLatin1String("tif"))
        return ZGBitmapTypeTIFF;
    if (ext == QLatin1String("bmp"))
        return ZGBitmapTypeBMP;
    if (ext == QLatin1String("gif"))
        return ZGBitmapTypeGIF;
    if (ext == QLatin1String("png"))
        return ZGBitmapTypePNG;
    return ZGBitmapTypeJPEG;
}

QImage ZGCreateImageFromFile(const QString &path)
{
    return ZGReadImageFile(path);
}
