/*
 * Implements the heartbeat: a precise QTimer on the creating thread fires beat(), which turns each
 * interval into a Gap of wall-clock time plus the run and run-queue time the kernel reports for
 * the thread, and then runs the caller's hook. start() clears the earlier gaps and rebases the
 * clock, so stats() covers only the stretch since the last start(); stop() adds the final partial
 * stretch. The table printers and ZGRunEventsUntil are the helpers the benches use to report those
 * gaps and to wait on the event loop.
 */
#include "UiHeartbeat.h"

#include <QEventLoop>

#include <algorithm>
#include <cstdio>

ZGUiHeartbeat::ZGUiHeartbeat(std::function<void()> onBeat)
    : m_onBeat(std::move(onBeat))
{
    // A precise timer keeps the 5 ms interval to the millisecond, so a gap near 5 ms reads as an
    // idle loop.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(kIntervalMs);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { beat(); });
}

void ZGUiHeartbeat::start()
{
    m_gaps.clear();
    m_clock.start();
    // This is the baseline mark: the first gap runs from here to the first beat, not from
    // construction.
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
    // Each value is a delta against the previous mark. For example, marks at 10 ms and 73 ms with
    // 20 ms of run time between them give a 63 ms gap, of which 20 ms ran.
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
        // The strict comparison keeps the earliest of equally long gaps, together with its split.
        if (gap.ms > stats.longest.ms)
            stats.longest = gap;
    }
    std::sort(sorted.begin(), sorted.end());
    stats.beats = int(sorted.size());
    // The index is the nearest rank, clamped to the last entry: 200 gaps give index min(199, 198)
    // = 198, and a single gap gives index 0.
    stats.p99Ms = sorted.at(std::min<qsizetype>(sorted.size() - 1, qsizetype(sorted.size() * 0.99)));
    stats.over50Ms = int(std::count_if(sorted.begin(), sorted.end(), [](double gap) { return gap > 50; }));
    return stats;
}

void ZGPrintHeartbeatHeader()
{
    std::printf("%-30s %8s %8s %15s %8s %6s %6s\n", "UI thread while", "seconds", "max gap", "run/queued/slept",
                "p99 gap", ">50ms", "beats");
}

void ZGPrintHeartbeatRow(const char *what, const ZGUiHeartbeat::Stats &stats, double seconds, const QString &note)
{
    const ZGUiHeartbeat::Gap &longest = stats.longest;
    std::printf("%-30s %8.2f %8.1f %15s %8.1f %6d %6d  %s\n", what, seconds, longest.ms,
                qPrintable(QStringLiteral("%1/%2/%3")
                               .arg(longest.runMs, 0, 'f', 0)
                               .arg(longest.queuedMs, 0, 'f', 0)
                               .arg(longest.sleptMs(), 0, 'f', 0)),
                stats.p99Ms, stats.over50Ms, stats.beats, qPrintable(note));
    // Flushed so each row appears at once while the next long measurement runs.
    std::fflush(stdout);
}

bool ZGRunEventsUntil(const std::function<bool()> &done, int timeoutMs)
{
    // Checked before entering a loop, so a condition that already holds costs no event turn.
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, [&loop] { loop.exit(1); });
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.exit(0);
    });
    timeout.start(timeoutMs);
    poll.start(1);
    // exit(0) comes only from the poll and exit(1) only from the timeout, so a result of 0 means
    // done() held.
    return loop.exec() == 0;
}
