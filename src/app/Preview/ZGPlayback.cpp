#include "ZGPlayback.h"

#include "Model/ZGDataManager.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// A delay of 0 (or no delay at all) would step as fast as the machine can draw;
// a GIF cannot show frames faster than a hundredth of a second either.
constexpr double kShortestDelay = 0.01;
// The timer wakes at least this often while playing, so that a changed delay
// takes effect soon even when nobody says so.
constexpr qint64 kLongestSleepMs = 100;

// The project's delay in nanoseconds, made safe to wait for: NaN and delays
// below the shortest count as the shortest.
double stepDelayNs(const ZGDataManager &project)
{
    const double delay = project.delay();
    return (delay >= kShortestDelay ? delay : kShortestDelay) * 1e9;
}

ZGClock steadyClock()
{
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return [timer] { return timer->nsecsElapsed(); };
}

} // namespace

qint64 ZGNextFrameIndex(qint64 current, qint64 count, ZGSeqType seqType)
{
    if (seqType == ZGSeqTypeNormal) {
        if (current >= count - 1)
            return 0;
        return current + 1 < 0 ? count - 1 : current + 1;
    }
    if (current > count)
        return 0;
    return current <= 0 ? count - 1 : current - 1;
}

ZGPlayback::ZGPlayback(QObject *parent)
    : ZGPlayback(ZGDataManager::dataManager(), parent)
{
}

ZGPlayback::ZGPlayback(ZGDataManager &project, QObject *parent)
    : QObject(parent)
    , m_project(project)
    , m_clock(steadyClock())
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ZGPlayback::poll);
    m_lastStep = m_clock();
}

void ZGPlayback::setClock(ZGClock clock)
{
    m_clock = clock ? std::move(clock) : steadyClock();
    m_lastStep = m_clock();
}

void ZGPlayback::begin()
{
    m_current = m_project.seqType() == ZGSeqTypeNormal ? 0 : m_project.photoCount() - 1;
    m_animating = true;
    poll();
}

void ZGPlayback::stop()
{
    m_animating = false;
    m_timer.stop();
}

void ZGPlayback::poll()
{
    if (!m_animating)
        return;
    const qint64 time = m_clock();
    if (double(time - m_lastStep) >= stepDelayNs(m_project)) {
        m_lastStep = time;
        m_current = ZGNextFrameIndex(m_current, m_project.photoCount(), m_project.seqType());
        emit stepped(m_current, time);
    }
    scheduleNext();
}

void ZGPlayback::scheduleNext()
{
    if (!m_animating)
        return;
    const double remainingMs = std::ceil((double(m_lastStep) + stepDelayNs(m_project) - double(m_clock())) / 1e6);
    m_timer.start(int(std::clamp(remainingMs, 0.0, double(kLongestSleepMs))));
}
