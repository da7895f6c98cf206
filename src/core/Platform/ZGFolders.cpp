/*
 * Builds the application's folders as a system base plus the bundle's CFBundleName; with no such
 * name the path ends in a bare slash.
 */
#include "ZGFolders.h"

#include "ZGBundleInfo.h"

#include <QDir>
#include <QStandardPaths>

QString ZGApplicationSupportFolder()
{
    const QStringList bases = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    if (bases.isEmpty() || bases.first().isEmpty())
        return {};
    return bases.first() + QLatin1Char('/') + ZGBundleInfoValue(QStringLiteral("CFBundleName"));
}

QString ZGScratchFolder()
{
    return QDir::tempPath() + QLatin1Char('/') + ZGBundleInfoValue(QStringLiteral("CFBundleName"));
}
