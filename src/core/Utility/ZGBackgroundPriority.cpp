#include "ZGBackgroundPriority.h"

#include <algorithm>
#include <cerrno>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

void ZGLowerCurrentThreadPriority()
{
    // Weighs about a third of a thread at the default 0 in the kernel's fair share.
    constexpr int kBackgroundNice = 5;
    const auto thread = id_t(::syscall(SYS_gettid));
    errno = 0;
    const int current = ::getpriority(PRIO_PROCESS, thread);
    if (errno == 0 && current < kBackgroundNice)
        ::setpriority(PRIO_PROCESS, thread, kBackgroundNice);
}
