#include "ZGFramePipeline.h"

#include <QThread>
#include <QThreadPool>
#include <algorithm>

ZGFramePipeline::ZGFramePipeline(int frameCount, std::function<void(int position)> prepare,
                                 std::function<ZGGifFrame(int position)> compose)
    : m_frameCount(frameCount)
    , m_prepare(std::move(prepare))
    , m_compose(std::move(compose))
{
    const int threads = std::max(QThread::idealThreadCount(), 1);
    m_preparePool.setMaxThreadCount(threads);
    // One thread: the composer takes the frames strictly in the order queued.
    m_composePool.setMaxThreadCount(1);
    // Enough pictures in flight to keep every thread busy, and a couple of composed
    // frames waiting so that the encoder rarely waits for one.
    m_prepareAhead = 2 * threads + 1;
    m_composeAhead = 2;
}

ZGFramePipeline::~ZGFramePipeline()
{
    m_composePool.clear();
    m_preparePool.clear();
    m_composePool.waitForDone();
    m_preparePool.waitForDone();
}

void ZGFramePipeline::scheduleUpTo(int position)
{
    const int prepareEnd = std::min(m_frameCount, position + m_prepareAhead + 1);
    for (; m_nextPrepare < prepareEnd; ++m_nextPrepare) {
        if (m_prepare)
            m_preparePool.start([this, at = m_nextPrepare] { m_prepare(at); });
    }
    // A composition that finds its picture still being prepared waits for it, or
    // prepares it itself when its preparation has not started.
    const int composeEnd = std::min(m_frameCount, position + m_composeAhead + 1);
    for (; m_nextCompose < composeEnd; ++m_nextCompose) {
        auto promise = std::make_shared<std::promise<ZGGifFrame>>();
        m_composing.push_back({m_nextCompose, promise->get_future()});
        m_composePool.start([this, promise, at = m_nextCompose] { promise->set_value(m_compose(at)); });
    }
}

ZGGifFrame ZGFramePipeline::take(int position)
{
    if (position < 0 || position >= m_frameCount || !m_compose)
        return {};
    // Positions skipped by the caller are dropped.
    while (!m_composing.empty() && m_composing.front().position < position)
        m_composing.pop_front();
    m_nextPrepare = std::max(m_nextPrepare, position);
    m_nextCompose = std::max(m_nextCompose, position);
    scheduleUpTo(position);
    // Waiting on the promise (not on a pool future) keeps every composition on the
    // composer's thread.
    std::future<ZGGifFrame> frame = std::move(m_composing.front().frame);
    m_composing.pop_front();
    // A writer running on the global pool lends its place there while it waits: the
    // composer's scaling and painting hand work to that pool, and two writers blocked
    // on its only threads would otherwise wait for each other for ever.
    QThreadPool *global = QThreadPool::globalInstance();
    const bool onGlobalPool = global->contains(QThread::currentThread());
    if (onGlobalPool)
        global->releaseThread();
    ZGGifFrame taken = frame.get();
    if (onGlobalPool)
        global->reserveThread();
    return taken;
}
