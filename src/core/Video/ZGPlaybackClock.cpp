#include "ZGPlaybackClock.h"

#include <cmath>

namespace {
// Differences above this are taken at once: a few frames, more than any device
// clock drifts between two corrections.
constexpr double kJumpSeconds = 0.1;
// The share of a small difference taken up per correction (several a frame).
constexpr double kPull = 0.1;
} // namespace

void ZGPlaybackClock::start(double seconds, Clock::time_point now)
{
    m_origin = seconds;
    m_originWall = now;
    m_lastHeard.reset();
    m_following = false;
}

double ZGPlaybackClock::timeAt(Clock::time_point now) const
{
    return m_origin + std::chrono::duration<double>(now - m_originWall).count();
}

bool ZGPlaybackClock::follow(double heard, Clock::time_point now)
{
    // A device reports its position in steps; only a fresh step says where it is.
    const bool advanced = m_lastHeard && heard > *m_lastHeard;
    if (!m_lastHeard || heard > *m_lastHeard)
        m_lastHeard = heard;
    if (!advanced)
        return false;
    const double difference = heard - timeAt(now);
    // The first sound heard takes the clock as it is: until then the output was
    // filling its buffer, and the picture waits for it.
    if (!m_following || std::abs(difference) > kJumpSeconds) {
        m_following = true;
        m_origin = heard;
        m_originWall = now;
        return true;
    }
    m_origin += difference * kPull;
    return true;
}
