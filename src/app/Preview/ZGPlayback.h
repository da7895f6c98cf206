#pragma once

#include "Model/ZGProjectModes.h"

#include <QObject>
#include <QTimer>
#include <functional>

class ZGDataManager;

// A monotonic clock in nanoseconds.
using ZGClock = std::function<qint64()>;

// The frame that follows current in a project of count frames: the next one in
// normal order, the previous one in reverse order, wrapping at either end.
// An empty project steps between 0 and -1.
qint64 ZGNextFrameIndex(qint64 current, qint64 count, ZGSeqType seqType);

// Steps the preview through the project's frames. A step happens once at least the
// project's delay has passed since the previous step, measured from when that step
// happened, so lateness is not made up; after a pause longer than the delay the
// first step comes at once. Between steps it sleeps on a timer: a stopped playback
// costs nothing. Steps are announced on the thread the object lives on (the UI thread).
class ZGPlayback : public QObject
{
    Q_OBJECT

public:
    // Reads the delay, playing order and frame count of the process-wide project.
    explicit ZGPlayback(QObject *parent = nullptr);
    // The same for the given project (not owned).
    explicit ZGPlayback(ZGDataManager &project, QObject *parent = nullptr);

    // Replaces the clock (a steady clock by default); the last step counts as now.
    void setClock(ZGClock clock);
    [[nodiscard]] qint64 now() const { return m_clock(); }

    [[nodiscard]] qint64 currentIndex() const { return m_current; }
    // Playback goes on from here.
    void setCurrentIndex(qint64 index) { m_current = index; }

    [[nodiscard]] bool isAnimating() const { return m_animating; }
    // Starts from the first frame in normal order, from the last in reverse order.
    void begin();
    void stop();

    // Looks at the clock and steps when the delay has passed; the timer calls it,
    // and so may anyone who changed the delay or the clock.
    void poll();

signals:
    // One step, to index, taken at time (the clock's nanoseconds).
    void stepped(qint64 index, qint64 time);

private:
    void scheduleNext();

    ZGDataManager &m_project;
    ZGClock m_clock;
    QTimer m_timer;
    qint64 m_current = 0;
    qint64 m_lastStep = 0;
    bool m_animating = false;
};
