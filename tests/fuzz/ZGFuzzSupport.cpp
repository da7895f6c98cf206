/*
 * Helpers shared by the fuzz targets: a single offscreen Qt application, a copy of the raw input
 * as a QByteArray, and a scratch file holding the input for readers that take a path.
 */
#include "ZGFuzzSupport.h"

#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

void ZGFuzzStartApplication()
{
    // Never destroyed: the process ends by exit(), when Qt's own statics may
    // already be gone.
    static QGuiApplication *app = nullptr;
    if (app)
        return;
    // Set before the application is built, so that no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    // Static because QGuiApplication keeps referring to argc and argv while it lives.
    static int argc = 1;
    static char name[] = "loopsmith-fuzz";
    static char *argv[] = {name, nullptr};
    app = new QGuiApplication(argc, argv);
}

QByteArray ZGFuzzBytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

QString ZGFuzzWriteFile(const QByteArray &bytes, const QString &extension)
{
    // Made once per process; each call truncates and rewrites the same file for its extension.
    static QTemporaryDir folder;
    if (!folder.isValid())
        return {};
    const QString path = folder.filePath(QStringLiteral("input.") + extension);
    QFile file(path);
    // A failed open or a short write gives an empty path.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return {};
    return path;
}
