// Shared main for the engine's GoogleTest programs.
// Each run gets its own home: settings, application data and temporary files
// land in a fresh folder, so tests never read or write the user's real files.
#include <QGuiApplication>
#include <QDir>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    char tmpl[] = "/tmp/loopsmith-test-XXXXXX";
    const char *home = mkdtemp(tmpl);
    if (home) {
        const QByteArray base(home);
        qputenv("HOME", base);
        qputenv("XDG_CONFIG_HOME", base + "/config");
        qputenv("XDG_DATA_HOME", base + "/data");
        qputenv("XDG_CACHE_HOME", base + "/cache");
        qputenv("TMPDIR", base + "/tmp");
        QDir().mkpath(QString::fromLocal8Bit(base + "/tmp"));
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    if (home)
        QDir(QString::fromLocal8Bit(home)).removeRecursively();
    return rc;
}
