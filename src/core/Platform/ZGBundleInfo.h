#pragma once

#include <QString>
#include <QVariant>

// The application's bundle information: names, version, web addresses and the URL
// scheme, read from the Info.json resource compiled into the engine.

// The value under a key as text; empty when the key is missing or not text.
QString ZGBundleInfoValue(const QString &key);

// The raw value under a key (lists and maps included); invalid when missing.
QVariant ZGBundleInfoObject(const QString &key);

// Replaces the bundle information with another JSON file (tests, tools).
// False, and nothing replaced, when the file is not a readable JSON object.
bool ZGLoadBundleInfo(const QString &path);
// The same from the JSON text itself.
bool ZGLoadBundleInfoData(const QByteArray &json);
