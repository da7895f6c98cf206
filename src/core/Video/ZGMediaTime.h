#pragma once

#include <QtGlobal>
#include <cmath>

// A movie time as a rational number of seconds: value / scale. Sample times use the
// time scale of the movie's duration, so lists of them compare exactly.
struct ZGMediaTime
{
    qint64 value = 0;
    qint32 scale = 0;

    bool isValid() const { return scale > 0; }
    double seconds() const { return isValid() ? double(value) / scale : 0.0; }

    // The nearest time to these seconds on the given scale.
    static ZGMediaTime fromSeconds(double seconds, qint32 scale)
    {
        return {qint64(std::llround(seconds * scale)), scale};
    }

    friend bool operator==(const ZGMediaTime &, const ZGMediaTime &) = default;
};
