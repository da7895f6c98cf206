#include "ZGParallelBands.h"

#include "Utility/ZGWorkQueue.h"

#include <QThread>
#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

ZGWorkQueue &bandWorkers()
{
    static ZGWorkQueue workers(std::max(1, QThread::idealThreadCount()));
    return workers;
}

// The bands of one call. Whoever helps takes the next band not yet taken, so the
// caller alone finishes the work when every worker is busy elsewhere (a render
// started from a worker never waits for a band nobody took). A helper that starts
// after every band was taken leaves without touching the work.
class Bands
{
public:
    Bands(int count, int bands, const std::function<void(int, int)> &work)
        : m_count(count)
        , m_bands(bands)
        , m_work(&work)
    {
    }

    void help()
    {
        for (;;) {
            int band = 0;
            {
                const std::lock_guard lock(m_mutex);
                if (m_next == m_bands)
                    return;
                band = m_next++;
            }
            (*m_work)(int(qint64(m_count) * band / m_bands), int(qint64(m_count) * (band + 1) / m_bands));
            bool last = false;
            {
                const std::lock_guard lock(m_mutex);
                last = ++m_done == m_bands;
            }
            if (last)
                m_finished.notify_all();
        }
    }

    void waitUntilDone()
    {
        std::unique_lock lock(m_mutex);
        m_finished.wait(lock, [this] { return m_done == m_bands; });
    }

private:
    const int m_count;
    const int m_bands;
    const std::function<void(int, int)> *m_work;
    std::mutex m_mutex;
    std::condition_variable m_finished;
    int m_next = 0;
    int m_done = 0;
};

} // namespace

void ZGForEachBand(int count, int minBand, ZGRenderThreads threads,
                   const std::function<void(int begin, int end)> &work)
{
    if (count <= 0)
        return;
    const int workers = threads == ZGRenderThreads::All ? bandWorkers().threadCount() : 1;
    // A few bands per worker even out rows that cost more than others.
    const int bands = std::clamp(count / std::max(1, minBand), 1, workers * 4);
    if (bands == 1 || workers == 1) {
        work(0, count);
        return;
    }
    const auto shared = std::make_shared<Bands>(count, bands, work);
    for (int i = 1; i < std::min(workers, bands); ++i)
        bandWorkers().start([shared] { shared->help(); });
    shared->help();
    shared->waitUntilDone();
}
