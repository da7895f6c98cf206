#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

// Reads an XML property list (<plist><dict><key>..</key><string>/<real>/<integer>/
// <true/>/<false/>/<data>/<date>/<array>/<dict>..</dict></plist>) whose root value
// is a dictionary. Values become QString, double, qlonglong, bool, QByteArray,
// QVariantList and QVariantMap. None for anything else: a path that is not a
// regular file, a file over 1 MB, malformed XML, another root, a key without a
// value, a number that does not parse or nesting deeper than 64 levels.
std::optional<QVariantMap> ZGReadPropertyListDictionary(const QString &path);

// The same from the file's bytes (no size limit here).
std::optional<QVariantMap> ZGParsePropertyListDictionary(const QByteArray &data);
