#include "ZGFileUtility.h"

#include <QDirIterator>
#include <QFileInfo>

QStringList ZGListFilesWithExtension(const QString &folder, const QString &ext, bool recursive)
{
    QStringList paths;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return paths;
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
