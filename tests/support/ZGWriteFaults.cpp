/*
 * Makes file writes fail on purpose for tests. ZGFileSizeLimit lowers the process's soft
 * RLIMIT_FSIZE, and ZGReadOnlyFolder stops new files in a folder, first by removing write
 * permission and, if a probe file can still be created, by setting the immutable attribute. Each
 * records what it changed, so lift, which the destructor also runs, restores it once; a second
 * lift does nothing.
 */
#include "ZGWriteFaults.h"

#include <QFile>
#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

ZGFileSizeLimit::ZGFileSizeLimit(qint64 bytes)
{
    // A write past the limit then fails with EFBIG instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    if (getrlimit(RLIMIT_FSIZE, &m_previous) != 0)
        return;
    rlimit limit = m_previous;
    // Only the soft limit is lowered; the hard limit stays, so lift can raise it back without
    // privilege.
    limit.rlim_cur = rlim_t(bytes);
    m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

ZGFileSizeLimit::~ZGFileSizeLimit()
{
    lift();
}

void ZGFileSizeLimit::lift()
{
    if (m_active)
        setrlimit(RLIMIT_FSIZE, &m_previous);
    m_active = false;
}

namespace {

// Whether a new file can still be made in the folder.
bool canCreateIn(const QString &path)
{
    // O_EXCL makes the open fail on an existing file, so success proves a new entry was made; the
    // probe is removed at once.
    const QByteArray probe = QFile::encodeName(path + QStringLiteral("/.write-probe"));
    const int fd = ::open(probe.constData(), O_CREAT | O_EXCL | O_WRONLY, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.constData());
    return true;
}

bool setImmutable(const QString &path, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // All other attribute flags are written back unchanged.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

} // namespace

ZGReadOnlyFolder::ZGReadOnlyFolder(const QString &path)
    : m_path(path)
{
    const QByteArray native = QFile::encodeName(path);
    // Permissions are tried first; the superuser can still create files after chmod, so the probe
    // decides, and on that path the mode is set back to 0755.
    if (::chmod(native.constData(), 0555) == 0) {
        if (!canCreateIn(path)) {
            m_how = How::Permissions;
            return;
        }
        ::chmod(native.constData(), 0755);
    }
    // Setting the immutable flag needs privilege and filesystem support; if the flag is set but a
    // probe file can still be created, it is cleared again and the reason is kept.
    if (setImmutable(path, true)) {
        if (!canCreateIn(path)) {
            m_how = How::Immutable;
            return;
        }
        setImmutable(path, false);
    }
    m_why = QStringLiteral("this process writes into folders without write permission and cannot make %1 immutable")
                .arg(path);
}

ZGReadOnlyFolder::~ZGReadOnlyFolder()
{
    lift();
}

void ZGReadOnlyFolder::lift()
{
    if (m_how == How::Permissions)
        ::chmod(QFile::encodeName(m_path).constData(), 0755);
    else if (m_how == How::Immutable)
        setImmutable(m_path, false);
    m_how = How::None;
}
