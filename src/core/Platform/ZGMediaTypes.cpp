/*
 * Classifies files by MIME type for the image and movie checks. The image check compares against
 * the image reader's supported types, gathered once; the movie check looks for any video/ name in
 * the type or its ancestors.
 */
#include "ZGMediaTypes.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QStringList>
#include <algorithm>

namespace {

const QStringList &readableImageTypes()
{
    // Built once, on the first call, and thread-safe as a static local; image formats made
    // available to the reader after that call are not in the list.
    static const QStringList types = [] {
        QStringList names;
        for (const QByteArray &name : QImageReader::supportedMimeTypes())
            names.append(QString::fromLatin1(name));
        return names;
    }();
    return types;
}

} // namespace

QMimeType ZGMimeTypeOfFile(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    // Only regular files: reading the content of a pipe would block.
    if (!info.isFile())
        return {};
    const QMimeDatabase database;
    // Without a suffix there is nothing to match by name, so only the content is read.
    return database.mimeTypeForFile(info, info.suffix().isEmpty() ? QMimeDatabase::MatchContent
                                                                 : QMimeDatabase::MatchDefault);
}

bool ZGIsImageMimeType(const QMimeType &type)
{
    if (!type.isValid())
        return false;
    const QStringList &readable = readableImageTypes();
    return std::any_of(readable.begin(), readable.end(),
                       [&type](const QString &name) { return type.inherits(name); });
}

bool ZGIsMovieMimeType(const QMimeType &type)
{
    if (!type.isValid())
        return false;
    const auto isVideo = [](const QString &name) { return name.startsWith(QLatin1String("video/")); };
    const QStringList ancestors = type.allAncestors();
    // The type's own name is checked first because allAncestors does not include the type itself.
    return isVideo(type.name()) || std::any_of(ancestors.begin(), ancestors.end(), isVideo);
}
