/*
 * Reads the system version, or a test override, as three unsigned numbers and then compares or
 * formats them. The override is copied out under the mutex before it is parsed, so setting it from
 * another thread does not race with a reader.
 */
#include "ZGSystemVersion.h"

#include <QStringList>
#include <QSysInfo>
#include <array>
#include <cmath>
#include <mutex>

namespace {

std::mutex overrideLock;
QString versionOverride;

std::array<uint, 3> systemVersion()
{
    QString text;
    {
        const std::lock_guard locker(overrideLock);
        text = versionOverride;
    }
    if (text.isEmpty())
        text = QSysInfo::productVersion();
    std::array<uint, 3> parts{0, 0, 0};
    const QStringList fields = text.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < fields.size() && i < qsizetype(parts.size()); ++i)
        parts[size_t(i)] = fields[i].toUInt();
    return parts;
}

} // namespace

bool ZGSystemVersionAtLeast(double version)
{
    // For 10.8 this gives major 10 and minor 8; the patch level is never compared.
    const double major = std::floor(version);
    // The small allowance keeps 10.7 at minor 7: (10.7 - 10) * 10 is 6.9999999999999929.
    const double minor = std::floor((version - major) * 10.0 + 1e-9);
    const auto [systemMajor, systemMinor, patch] = systemVersion();
    return systemMajor > major || (systemMajor == major && systemMinor >= minor);
}

QString ZGSystemVersionString()
{
    const auto [major, minor, patch] = systemVersion();
    return QString::asprintf("%u.%u.%u", major, minor, patch);
}

void ZGSetSystemVersionForTesting(const QString &version)
{
    const std::lock_guard locker(overrideLock);
    versionOverride = version;
}
