#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <functional>

// How long the UI thread keeps its event loop from turning: a 5 ms precise timer
// beats on the UI thread and records the gap between consecutive beats. A gap
// near 5 ms means the loop was free; anything longer is time during which input,
// painting and every other event also waited.
//
// Each gap is split by the kernel's account of the thread (schedstat): time it ran,
// time it was ready but waited for a core (other threads had them), and the rest,
// time it slept (waiting for a lock or a blocking call).
class ZGUiHeartbeat
{
public:
    static constexpr int kIntervalMs = 5;

    struct Gap
    {
        double ms = 0;
        double runMs = 0;
        double queuedMs = 0;
        double sleptMs() const { return std::max(0.0, ms - runMs - queuedMs); }
    };

    struct Stats
    {
        Gap longest;
        double p99Ms = 0;
        int over50Ms = 0;
        int beats = 0;
    };

    // onBeat runs on every beat after the gap is recorded (the bench's own checks).
    explicit ZGUiHeartbeat(std::function<void()> onBeat = {});

    // Starts a new recording; the clock runs from here.
    void start();
    void stop();
    qint64 elapsedMs() const { return m_clock.elapsed(); }
    Stats stats() const;

private:
    struct Mark
    {
        qint64 ns = 0;
        qint64 runNs = 0;
        qint64 queuedNs = 0;
    };

    void beat();
    Mark mark() const;
    void record(const Mark &now);

    QTimer m_timer;
    QElapsedTimer m_clock;
    Mark m_last;
    QList<Gap> m_gaps;
    std::function<void()> m_onBeat;
};

// The header and one row of the table of UI-thread gaps the ui section prints:
// seconds, the longest gap with the ms of it the UI thread ran / waited for a core /
// slept, the 99th-percentile gap, the gaps over 50 ms, the beats, then a note.
void ZGPrintHeartbeatHeader();
void ZGPrintHeartbeatRow(const char *what, const ZGUiHeartbeat::Stats &stats, double seconds, const QString &note);
// Runs the event loop until done() holds (checked every millisecond); false when
// timeoutMs passed first.
bool ZGRunEventsUntil(const std::function<bool()> &done, int timeoutMs);
