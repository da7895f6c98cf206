#include "ZGBundleInfo.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantMap>
#include <mutex>

namespace {

std::mutex g_mutex;
QVariantMap g_info;
bool g_loaded = false;

bool readInfo(const QString &path, QVariantMap *out)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    *out = doc.object().toVariantMap();
    return true;
}

QVariantMap info()
{
    const std::lock_guard lock(g_mutex);
    if (!g_loaded) {
        readInfo(QStringLiteral(":/Info.json"), &g_info);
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
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

bool ZGLoadBundleInfo(const QString &path)
{
    QVariantMap loaded;
    if (!readInfo(path, &loaded))
        return false;
    const std::lock_guard lock(g_mutex);
    g_info = loaded;
    g_loaded = true;
    return true;
}
