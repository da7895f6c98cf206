#pragma once

#include <QString>

// How long the GIF plays once through, as the export sheet shows it: hours and
// minutes only when they are not zero, then seconds and hundredths
// ("01.50s", "01:15.25s", "01:05.00s" for an hour and five seconds).
// Hundredths that round up to a whole second carry into the seconds (2.996 s
// shows as "03.00s"). Whole days are dropped.
QString ZGPlayTimeText(double delay, qint64 frameCount);
