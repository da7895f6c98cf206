#include "UiHeartbeat.h"

#include <algorithm>
#include <cstdio>

ZGUiHeartbeat::ZGUiHeartbeat(std::function<void()> onBeat)
    : m_onBeat(std::move(onBeat))
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(kIntervalMs);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { beat(); });
}

void ZGUiHeartbeat::start()
{
    m_gaps.clear();
    m_clock.start();
    m_last = mark();
    m_timer.start();
}

void ZGUiHeartbeat::stop()
{
    m_timer.stop();
    // The stretch since the last beat counts too: a stall that ends the run is still a stall.
    record(mark());
}

void ZGUiHeartbeat::beat()
{
    record(mark());
    if (m_onBeat)
        m_onBeat();
}

ZGUiHeartbeat::Mark ZGUiHeartbeat::mark() const
{
    Mark now;
    now.ns = m_clock.nsecsElapsed();
    // Nanoseconds run and waited on a run queue; zero where the kernel does not tell.
    if (FILE *file = std::fopen("/proc/thread-self/schedstat", "r")) {
        long long run = 0, queued = 0;
        if (std::fscanf(file, "%lld %lld", &run, &queued) == 2) {
            now.runNs = run;
            now.queuedNs = queued;
        }
        std::fclose(file);
    }
    return now;
}

void ZGUiHeartbeat::record(const Mark &now)
{
    Gap gap;
    gap.ms = (now.ns - m_last.ns) / 1e6;
    gap.runMs = (now.runNs - m_last.runNs) / 1e6;
    gap.queuedMs = (now.queuedNs - m_last.queuedNs) / 1e6;
    m_gaps.append(gap);
    m_last = now;
}

ZGUiHeartbeat::Stats ZGUiHeartbeat::stats() const
{
    Stats stats;
    if (m_gaps.isEmpty())
        return stats;
    QList<double> sorted;
    for (const Gap &gap : m_gaps) {
        sorted.append(gap.ms);
        if (gap.ms > stats.longest.ms)
            stats.longest = gap;
    }
    std::sort(sorted.begin(), sorted.end());
    stats.beats = int(sorted.size());
    stats.p99Ms = sorted.at(std::min<qsizetype>(sorted.size() - 1, qsizetype(sorted.size() * 0.99)));
    stats.over50Ms = int(std::count_if(sorted.begin(), sorted.end(), [](double gap) { return gap > 50; }));
    return stats;
}
