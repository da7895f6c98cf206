#pragma once

// Gives a test program its own home: settings, application data and temporary
// files land in a fresh folder, so tests never read or write the user's own files.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdlib>

class ZGTestHome
{
public:
    ZGTestHome()
    {
        char tmpl[] = "/tmp/loopsmith-test-XXXXXX";
        if (const char *dir = mkdtemp(tmpl)) {
            m_path = QString::fromLocal8Bit(dir);
            const QByteArray base(dir);
            qputenv("HOME", base);
            qputenv("XDG_CONFIG_HOME", base + "/config");
            qputenv("XDG_DATA_HOME", base + "/data");
            qputenv("XDG_CACHE_HOME", base + "/cache");
            qputenv("TMPDIR", base + "/tmp");
            QDir().mkpath(m_path + QStringLiteral("/tmp"));
            // The single-instance socket and other per-user runtime files, private to
            // this run (the runtime folder must be readable by its owner alone).
            qputenv("XDG_RUNTIME_DIR", base + "/run");
            QDir().mkpath(m_path + QStringLiteral("/run"));
            QFile::setPermissions(m_path + QStringLiteral("/run"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ~ZGTestHome()
    {
        if (!m_path.isEmpty())
            QDir(m_path).removeRecursively();
    }
    ZGTestHome(const ZGTestHome &) = delete;
    ZGTestHome &operator=(const ZGTestHome &) = delete;

private:
    QString m_path;
};
