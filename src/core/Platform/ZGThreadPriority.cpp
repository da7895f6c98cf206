#include "ZGThreadPriority.h"

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <sys/resource.h>
#include <unistd.h>
#endif

void ZGLowerCurrentThreadPriority(int steps)
{
#ifdef Q_OS_LINUX
    // On Linux the nice value belongs to each thread; the thread id addresses it.
    const id_t thread = id_t(gettid());
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, thread);
    if (errno == 0)
        setpriority(PRIO_PROCESS, thread, current + steps);
#else
    Q_UNUSED(steps);
#endif
}
