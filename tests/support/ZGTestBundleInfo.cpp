/*
 * Copies the bundled Info.json into the temp directory with the usage-report URL pointed at a
 * local port and the caller's keys written over it, then loads that copy.
 */
#include "ZGTestBundleInfo.h"

#include "Platform/ZGBundleInfo.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

bool ZGLoadTestBundleInfo(const QJsonObject &changes)
{
    QFile info(QStringLiteral(":/Info.json"));
    if (!info.open(QIODevice::ReadOnly))
        return false;
    QJsonObject object = QJsonDocument::fromJson(info.readAll()).object();
    object[QStringLiteral("GACollectURL")] = QStringLiteral("http://127.0.0.1:9/collect");
    // Changes are applied after the URL, so a test can replace even that key.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        object[it.key()] = it.value();
    QFile copy(QDir::tempPath() + QStringLiteral("/Info.json"));
    if (!copy.open(QIODevice::WriteOnly) || copy.write(QJsonDocument(object).toJson()) < 0)
        return false;
    copy.close();
    return ZGLoadBundleInfo(copy.fileName());
}
