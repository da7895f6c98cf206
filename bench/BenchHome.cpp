/*
 * Gives the process a throwaway home made by mkdtemp, points HOME, the XDG folders and TMPDIR into
 * it, and deletes it on destruction.
 */
#include "BenchHome.h"

#include <QByteArray>
#include <QDir>
#include <cstdlib>

ZGBenchHome::ZGBenchHome()
{
    char pattern[] = "/tmp/loopsmith-bench-XXXXXX";
    const char *dir = mkdtemp(pattern);
    // When mkdtemp fails, m_path stays empty, the environment is unchanged and the destructor
    // removes nothing.
    if (!dir)
        return;
    m_path = QString::fromLocal8Bit(dir);
    const QByteArray base(dir);
    qputenv("HOME", base);
    qputenv("XDG_CONFIG_HOME", base + "/config");
    qputenv("XDG_DATA_HOME", base + "/data");
    qputenv("XDG_CACHE_HOME", base + "/cache");
    qputenv("TMPDIR", base + "/tmp");
    QDir().mkpath(m_path + QStringLiteral("/tmp"));
}

ZGBenchHome::~ZGBenchHome()
{
    if (!m_path.isEmpty())
        QDir(m_path).removeRecursively();
}
