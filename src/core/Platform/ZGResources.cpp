/*
 * Finds a resource by building an ordered list of candidate paths from environment variables and
 * the program's folder, then answering the first one that exists on disk.
 */
#include "ZGResources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString joined(const QString &folder, const QString &relative)
{
    // The parts are joined and then cleaned, so "/usr/bin" with "/../share/loopsmith" and
    // "Stickers" becomes "/usr/share/loopsmith/Stickers".
    return relative.isEmpty() ? QDir::cleanPath(folder) : QDir::cleanPath(folder + QLatin1Char('/') + relative);
}

} // namespace

QString ZGResourcePath(const QString &relative)
{
    QStringList candidates;
    const QString override = qEnvironmentVariable("LOOPSMITH_RESOURCES");
    if (!override.isEmpty())
        candidates.append(joined(override, relative));
    // Before the application object exists there is no program folder to ask.
    if (QCoreApplication::instance()) {
        const QString appDir = QCoreApplication::applicationDirPath();
        candidates.append(joined(appDir + QLatin1String("/../share/loopsmith"), relative));
        candidates.append(joined(appDir + QLatin1String("/Resources"), relative));
    }
    const QString source = qEnvironmentVariable("LOOPSMITH_SOURCE_DIR");
    if (!source.isEmpty())
        candidates.append(joined(source + QLatin1String("/Resources"), relative));
    for (const QString &path : candidates) {
        if (QFileInfo::exists(path))
            return path;
    }
    // This is reached when no candidate exists, including when neither variable is set and no
    // application object has been made.
    return {};
}
