/*
 * Reads and writes the custom size list as a JSON array of objects with "name", "size" (width and
 * height) and "orientation". Reading checks that the path names an existing plain file no larger
 * than 4 MiB and parses it; one malformed entry makes the whole file Unreadable rather than partly
 * read. Writing can first rename the old file aside to a unique ".bak" name, then writes through
 * QSaveFile so a failed write leaves the target as it was.
 */
#include "ZGCustomSizeFile.h"

#include "Canvas/ZGCustomSizeRules.h"
#include "Platform/ZGServices.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <optional>

namespace {

// Far above any real list; a bigger file is not ours.
constexpr qint64 kMaximumFileBytes = 4 * 1024 * 1024;

std::optional<double> sideOf(const QJsonObject &size, const char *key)
{
    const QJsonValue value = size.value(QLatin1String(key));
    // A missing key or a value that is not a number rejects the entry.
    if (!value.isDouble())
        return std::nullopt;
    const double side = value.toDouble();
    // Only the range verdict is used; an accepted side is kept exactly as read, not clamped.
    if (ZGClampCustomSide(side).outOfRange)
        return std::nullopt;
    return side;
}

std::optional<ZGSizeItem> itemOf(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue name = object.value(QLatin1String("name"));
    const QJsonValue size = object.value(QLatin1String("size"));
    const QJsonValue orientation = object.value(QLatin1String("orientation"));
    // All three keys are required with these types; any other keys are ignored.
    if (!name.isString() || !size.isObject() || !orientation.isBool())
        return std::nullopt;
    const auto width = sideOf(size.toObject(), "width");
    const auto height = sideOf(size.toObject(), "height");
    if (!width || !height)
        return std::nullopt;
    // The orientation flag is the landscape flag, matching what dataOf writes.
    return ZGSizeItem(name.toString(), QSizeF(*width, *height), orientation.toBool());
}

QByteArray dataOf(const QList<ZGSizeItem> &items)
{
    QJsonArray list;
    for (const ZGSizeItem &item : items) {
        QJsonObject size;
        size.insert(QLatin1String("width"), item.size().width());
        size.insert(QLatin1String("height"), item.size().height());
        QJsonObject object;
        object.insert(QLatin1String("name"), item.name());
        object.insert(QLatin1String("size"), size);
        object.insert(QLatin1String("orientation"), item.isLandscape());
        list.append(object);
    }
    return QJsonDocument(list).toJson(QJsonDocument::Indented);
}

bool moveAside(const QString &path)
{
    const QFileInfo info(path);
    // A dangling symbolic link counts as present, so it is moved aside too.
    if (!info.exists() && !info.isSymLink())
        return true;
    const QString aside = ZGUniqueFilePath(info.absolutePath(), info.fileName(), QStringLiteral("bak"));
    // A failed rename returns false, which stops the write before anything is replaced.
    return QFile::rename(path, aside);
}

} // namespace

ZGCustomSizeFileContents ZGReadCustomSizeFile(const QString &path)
{
    const QFileInfo info(path);
    // A missing file is not an error: default contents are returned.
    if (path.isEmpty() || (!info.exists() && !info.isSymLink()))
        return {};
    const ZGCustomSizeFileContents unreadable{ZGCustomSizeFileState::Unreadable, {}};
    // A named pipe would block the read for ever; only plain files are ours.
    if (!info.isFile() || info.size() > kMaximumFileBytes)
        return unreadable;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return unreadable;
    // One byte past the limit caps the read even if the file grew after the size check.
    return ZGParseCustomSizeList(file.read(kMaximumFileBytes + 1));
}

ZGCustomSizeFileContents ZGParseCustomSizeList(const QByteArray &data)
{
    const ZGCustomSizeFileContents unreadable{ZGCustomSizeFileState::Unreadable, {}};
    const QJsonDocument document = QJsonDocument::fromJson(data);
    // The top level must be an array; an empty array reads as Read with no items.
    if (!document.isArray())
        return unreadable;
    ZGCustomSizeFileContents contents{ZGCustomSizeFileState::Read, {}};
    for (const QJsonValue &value : document.array()) {
        const auto item = itemOf(value);
        // A single bad entry discards the whole list.
        if (!item)
            return unreadable;
        contents.items.append(*item);
    }
    return contents;
}

bool ZGWriteCustomSizeFile(const QString &path, const QList<ZGSizeItem> &items, bool keepAside)
{
    // With keepAside, a failed move aside returns before the target is touched.
    if (path.isEmpty() || (keepAside && !moveAside(path)))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray data = dataOf(items);
    // A short write is cancelled, leaving the existing file in place.
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    // commit moves the new content into place and answers false if that fails.
    return file.commit();
}
