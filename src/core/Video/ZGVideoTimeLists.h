#pragma once

#include "Video/ZGMediaTime.h"

#include <QList>

// The sample times of a clip (start and end in seconds) of a movie whose duration's
// time scale T gives every time's scale. A list holds at most kZGMaxSampleTimes
// times (a longer one is cut there); a clip end or start that is not a finite time
// of the movie's scale gives an empty list.

inline constexpr qint64 kZGMaxSampleTimes = 100'000;

// By rate: every whole second of the clip gets `rate` samples T div rate units apart,
// starting on the second; the first sample at or past the clip end is replaced by the
// movie's duration and ends the list (a clip of whole seconds gets no such entry).
// Empty for a rate or clip length of 0 or less.
QList<ZGMediaTime> ZGTimesWithRate(double clipStart, double clipEnd, const ZGMediaTime &duration, qint64 rate);

// By count: the clip start, then count − 2 samples (end − start) / count apart,
// then the movie's duration; a count of 1 or less gives the clip start alone.
QList<ZGMediaTime> ZGTimesOfCount(double clipStart, double clipEnd, const ZGMediaTime &duration, qint64 count);
