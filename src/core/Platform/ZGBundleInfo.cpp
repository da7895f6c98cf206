/*
 * Keeps the bundle information as one key-value map behind a mutex, read from the compiled-in
 * Info.json on the first lookup unless one of the loaders has already replaced it. Every lookup
 * answers a copy taken under the lock.
 */
#include "ZGBundleInfo.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QVariantMap>

namespace {

QMutex g_mutex;
QVariantMap g_info;
bool g_loaded = false;

// Fails on a parse error or a root that is not an object, leaving out untouched.
bool parseInfo(const QByteArray &json, QVariantMap *out)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    *out = doc.object().toVariantMap();
    return true;
}

bool readInfo(const QString &path, QVariantMap *out)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && parseInfo(file.readAll(), out);
}

bool replaceInfo(const QVariantMap &loaded)
{
    QMutexLocker lock(&g_mutex);
    g_info = loaded;
    g_loaded = true;
    // Always true, so it can end a chain of && after a successful read.
    return true;
}

QVariantMap info()
{
    QMutexLocker lock(&g_mutex);
    if (!g_loaded) {
        readInfo(QStringLiteral(":/Info.json"), &g_info);
        // Set even when the read fails, so a missing or broken resource is not retried and lookups
        // answer an empty map.
        g_loaded = true;
    }
    return g_info;
}

} // namespace

QVariant ZGBundleInfoObject(const QString &key)
{
    return info().value(key);
}

QString ZGBundleInfoValue(const QString &key)
{
    const QVariant v = ZGBundleInfoObject(key);
    // A JSON number or boolean under the key also answers an empty string.
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

bool ZGLoadBundleInfo(const QString &path)
{
    QVariantMap loaded;
    return readInfo(path, &loaded) && replaceInfo(loaded);
}

bool ZGLoadBundleInfoData(const QByteArray &json)
{
    QVariantMap loaded;
    return parseInfo(json, &loaded) && replaceInfo(loaded);
}
