/*
 * Creates the pool once, thread-safely on first call, and never frees it; it has at least two
 * threads even on one core.
 */
#include "ZGLongJobPool.h"

#include <QThread>
#include <QThreadPool>
#include <algorithm>

QThreadPool &ZGLongJobPool()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
        return p;
    }();
    return *pool;
}
