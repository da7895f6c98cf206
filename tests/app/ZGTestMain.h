/*
 * Gives each widget test run a fresh temporary home. It points HOME, the XDG folders and TMPDIR
 * there, and deletes it at exit. ZG_TEST_MAIN creates it before QApplication, so Qt and settings
 * code read the redirected environment.
 */
#pragma once

// Main for widget tests: each run gets its own home folder, so settings, data and
// temporary files never touch the user's own.
#include <QApplication>
#include <QDir>
#include <QTest>
#include <cstdlib>

class ZGTestHome
{
public:
    ZGTestHome()
    {
        // mkdtemp replaces the XXXXXX in place, so it needs a writable array.
        char tmpl[] = "/tmp/loopsmith-apptest-XXXXXX";
        // If mkdtemp fails, the environment is left alone and m_path stays empty, so the
        // destructor deletes nothing.
        if (const char *dir = mkdtemp(tmpl)) {
            m_path = QString::fromLocal8Bit(dir);
            const QByteArray base(dir);
            qputenv("HOME", base);
            qputenv("XDG_CONFIG_HOME", base + "/config");
            qputenv("XDG_DATA_HOME", base + "/data");
            qputenv("XDG_CACHE_HOME", base + "/cache");
            qputenv("TMPDIR", base + "/tmp");
            // Only the tmp folder is created here; the others are left to whatever code writes to
            // them.
            QDir().mkpath(m_path + QStringLiteral("/tmp"));
        }
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ~ZGTestHome()
    {
        if (!m_path.isEmpty())
            QDir(m_path).removeRecursively();
    }

private:
    QString m_path;
};

// home is declared first, so it is destroyed last, after the test object and the application.
#define ZG_TEST_MAIN(TestObject)                                                                         \
    int main(int argc, char **argv)                                                                      \
    {                                                                                                    \
        ZGTestHome home;                                                                                 \
        QApplication app(argc, argv);                                                                    \
        TestObject tc;                                                                                   \
        return QTest::qExec(&tc, argc, argv);                                                            \
    }
