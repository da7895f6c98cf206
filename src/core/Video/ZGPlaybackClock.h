#pragma once

#include <chrono>
#include <optional>

// The movie time while a movie plays. It runs with the wall clock, and while sound
// is heard it follows the sound instead: a sound device's clock runs a little fast
// or slow, and over a long play the picture would drift away from the sound. Small
// differences are taken up gently (a picture that jumps looks worse than one a few
// milliseconds off); a large one (sound that starts late, or resumes after running
// dry) is taken at once. While the sound does not advance (none, muted, ended) the
// clock keeps the wall clock's pace.
class ZGPlaybackClock
{
public:
    using Clock = std::chrono::steady_clock;

    // Runs from the movie time on from now; what was heard before is forgotten.
    void start(double seconds, Clock::time_point now);
    double timeAt(Clock::time_point now) const;
    // The clock reads `origin()` at `originWall()` and runs at the wall clock's pace
    // from there (between corrections).
    double origin() const { return m_origin; }
    Clock::time_point originWall() const { return m_originWall; }

    // The sound heard at now is at this movie time. True when the clock moved.
    bool follow(double heard, Clock::time_point now);

private:
    double m_origin = 0;
    Clock::time_point m_originWall;
    std::optional<double> m_lastHeard;
    bool m_following = false;
};
