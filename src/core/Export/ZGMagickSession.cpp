#include "ZGMagickSession.h"

#include "Platform/ZGFolders.h"
#include "Utility/ZGFileCopy.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <limits>
#include <memory>
#include <mutex>
#include <unistd.h>
#include <wand/MagickWand.h>

namespace {

std::mutex sessionMutex;
int sessionCount = 0;
// Lives from the first session's start to the last one's end, under the session lock.
std::unique_ptr<QTemporaryDir> spillDir;
std::atomic<quint64> pixelMemory{ZGMagickSession::kDefaultPixelMemoryBudget};

struct ZGMagickLimits
{
    quint64 memory;
    quint64 map;
    quint64 area;
    quint64 disk;
};

// The policy's ceilings: half of the physical memory for the pixel cache in memory,
// the rest through memory maps, then disk; a single picture may have a gigapixel.
ZGMagickLimits policyLimits()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    const quint64 physical = pages > 0 && pageSize > 0 ? quint64(pages) * quint64(pageSize) : (quint64(4) << 30);
    return {physical / 2, physical, quint64(1) << 30, quint64(64) << 30};
}

// Prepends a folder holding our resource policy to the library's configuration path.
// Runs once per process, before the library first reads its policy.
void useOwnResourcePolicy()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const QString folder = ZGScratchFolder() + QStringLiteral("/ImageMagick");
        if (!QDir().mkpath(folder))
            return;
        const ZGMagickLimits limits = policyLimits();
        const QByteArray policy = QByteArrayLiteral("<policymap>\n")
            + "  <policy domain=\"resource\" name=\"memory\" value=\"" + QByteArray::number(limits.memory) + "\"/>\n"
            + "  <policy domain=\"resource\" name=\"map\" value=\"" + QByteArray::number(limits.map) + "\"/>\n"
            + "  <policy domain=\"resource\" name=\"area\" value=\"" + QByteArray::number(limits.area) + "\"/>\n"
            + "  <policy domain=\"resource\" name=\"disk\" value=\"" + QByteArray::number(limits.disk) + "\"/>\n"
            + "</policymap>\n";
        QSaveFile file(folder + QStringLiteral("/policy.xml"));
        if (!file.open(QIODevice::WriteOnly) || file.write(policy) != policy.size() || !ZGCommitSaveFile(file))
            return;
        QByteArray path = QFile::encodeName(folder);
        const QByteArray previous = qgetenv("MAGICK_CONFIGURE_PATH");
        if (!previous.isEmpty())
            path += ':' + previous;
        qputenv("MAGICK_CONFIGURE_PATH", path);
    });
}

// No memory maps: pages of a mapped file count as the process's memory as soon as
// they are touched, so a frame past the budget would cost as much as one in memory.
void setResourceLimits()
{
    const ZGMagickLimits limits = policyLimits();
    SetMagickResourceLimit(MemoryResource, std::min(limits.memory, pixelMemory.load()));
    SetMagickResourceLimit(MapResource, 0);
    SetMagickResourceLimit(AreaResource, limits.area);
    SetMagickResourceLimit(DiskResource, limits.disk);
}

// Spill folders are named after their process; those of processes that ended without
// removing theirs (a crash in the middle of a long GIF) may hold gigabytes.
void removeStaleSpillFolders(const QString &cache)
{
    const QStringList names = QDir(cache).entryList({QStringLiteral("imagemagick-*-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        bool ok = false;
        const qint64 pid = name.section(QLatin1Char('-'), 1, 1).toLongLong(&ok);
        if (ok && pid > 0 && pid <= std::numeric_limits<pid_t>::max() && kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            QDir(cache + QLatin1Char('/') + name).removeRecursively();
    }
}

void useOwnSpillFolder()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (cache.isEmpty() || !QDir().mkpath(cache))
        return;
    removeStaleSpillFolders(cache);
    auto folder = std::make_unique<QTemporaryDir>(
        cache + QStringLiteral("/imagemagick-%1-XXXXXX").arg(QCoreApplication::applicationPid()));
    if (!folder->isValid())
        return;
    ExceptionInfo *exception = AcquireExceptionInfo();
    const bool set = SetImageRegistry(StringRegistryType, "temporary-path",
                                      QFile::encodeName(folder->path()).constData(), exception);
    DestroyExceptionInfo(exception);
    if (set)
        spillDir = std::move(folder);
}

} // namespace

ZGMagickSession::ZGMagickSession()
{
    const std::lock_guard lock(sessionMutex);
    if (sessionCount++ > 0)
        return;
    useOwnResourcePolicy();
    MagickWandGenesis();
    setResourceLimits();
    useOwnSpillFolder();
}

ZGMagickSession::~ZGMagickSession()
{
    const std::lock_guard lock(sessionMutex);
    if (--sessionCount > 0)
        return;
    // The library deletes its files as it shuts down; the folder goes after them.
    MagickWandTerminus();
    spillDir.reset();
}

quint64 ZGMagickSession::memoryLimit() const
{
    return GetMagickResourceLimit(MemoryResource);
}

QString ZGMagickSession::spillFolder() const
{
    const std::lock_guard lock(sessionMutex);
    return spillDir ? spillDir->path() : QString();
}

quint64 ZGMagickSession::pixelMemoryBudget()
{
    return pixelMemory;
}

void ZGMagickSession::setPixelMemoryBudget(quint64 bytes)
{
    pixelMemory = bytes;
}
