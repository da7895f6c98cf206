#pragma once

#include <QString>
#include <sys/resource.h>

// Faults a test puts in the way of writing files, each undone when it goes out of scope.

// The process may write files no larger than the given number of bytes, as on a disk
// that is full: a write past the limit fails with EFBIG instead of raising SIGXFSZ.
// The limit covers every thread of the process while it lasts.
class ZGFileSizeLimit
{
public:
    explicit ZGFileSizeLimit(qint64 bytes);
    ~ZGFileSizeLimit();
    ZGFileSizeLimit(const ZGFileSizeLimit &) = delete;
    ZGFileSizeLimit &operator=(const ZGFileSizeLimit &) = delete;

    [[nodiscard]] bool active() const { return m_active; }
    // Lifts the limit early (space is back).
    void lift();

private:
    rlimit m_previous{};
    bool m_active = false;
};

// A folder in which no file can be made, renamed or removed. The owner's write bit is
// taken away; where that does not stop the process (the superuser), the folder is made
// immutable instead. Where neither works, inactive with the reason in why().
class ZGReadOnlyFolder
{
public:
    explicit ZGReadOnlyFolder(const QString &path);
    ~ZGReadOnlyFolder();
    ZGReadOnlyFolder(const ZGReadOnlyFolder &) = delete;
    ZGReadOnlyFolder &operator=(const ZGReadOnlyFolder &) = delete;

    [[nodiscard]] bool active() const { return m_how != How::None; }
    [[nodiscard]] QString why() const { return m_why; }
    // Makes the folder writable again.
    void lift();

private:
    enum class How { None, Permissions, Immutable };
    QString m_path;
    How m_how = How::None;
    QString m_why;
};
