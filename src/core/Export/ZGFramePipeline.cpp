#include "ZGFramePipeline.h"

#include <QThread>
#include <QThreadPool>
#include <algorithm>

namespace {

int preparingThreads()
{
    return std::max(QThread::idealThreadCount(), 1);
}

// Enough pictures in flight to keep every thread busy, and a couple of composed
// frames waiting so that the encoder rarely waits for one.
int prepareAheadFor(int threads)
{
    return 2 * threads + 1;
}

constexpr int kComposeAhead = 2;

} // namespace

ZGFramePipeline::ZGFramePipeline(int frameCount, std::function<void(int position)> prepare,
                                 std::function<ZGGifFrame(int position)> compose)
    : m_frameCount(frameCount)
    , m_prepare(std::move(prepare))
    , m_compose(std::move(compose))
    , m_preparePool(preparingThreads())
    // One thread: the composer takes the frames strictly in the order queued.
    , m_composePool(1)
{
    m_prepareAhead = prepareAheadFor(m_preparePool.threadCount());
    m_composeAhead = kComposeAhead;
}

int ZGFramePipeline::picturesInFlight()
{
    return prepareAheadFor(preparingThreads()) + kComposeAhead + 1;
}

ZGFramePipeline::~ZGFramePipeline()
{
    m_composePool.clear();
    m_preparePool.clear();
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
        m_composing.push_back({m_nextCompose, m_composePool.run([this, at = m_nextCompose] { return m_compose(at); })});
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
