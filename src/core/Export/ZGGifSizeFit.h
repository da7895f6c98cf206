#pragma once

#include "ZGGifEncoding.h"

#include <QList>

// One way of making the GIF smaller than the project asks: a lossy level and the most
// colours a frame holds (plain path only), a scale of the frames and keeping every
// frameStep-th frame (each shown for frameStep times as long).
struct ZGGifVariant
{
    int lossy = 0;
    double scale = 1.0;
    int frameStep = 1;
    int colours = 256;

    friend bool operator==(const ZGGifVariant &, const ZGGifVariant &) = default;
};

// Writes the GIF with a variant to path. sample, when not empty, lists the output
// positions (after frameStep) to write instead of all of them: a quick, small GIF
// whose size tells how big the whole would be.
using ZGGifVariantEncoder = std::function<ZGGifResult(const ZGGifVariant &variant, const QList<int> &sample,
                                                      const QString &path, const ZGGifProgress &progress)>;

struct ZGGifFitResult
{
    ZGGifResult result;
    ZGGifVariant variant; // the settings written
    qint64 bytes = 0;     // the size of the file written
    int fullEncodes = 0;  // whole GIFs written while searching
    bool tooBig = false;  // even the smallest settings do not fit: nothing written
    qint64 smallestBytes = 0; // with tooBig: the smallest whole GIF the search made
};

// Finds the best-looking variant whose GIF is at most maxBytes and writes it to path:
// sizes of a few sample frames estimate the whole for each candidate, a handful of
// whole encodes then settle it. Each whole encode tells how far off the estimates are
// at its point; between two of them that correction is interpolated, so the next point
// follows the shape of the estimates between sizes actually measured.
// Quality falls along one scale: on the plain path the lossy level rises to 40, the
// colours fall to 64, and the lossy level rises on to 80; then the frames shrink to a
// fifth of their size, then frames are dropped evenly. Sizes
// are always measured, never assumed to fall as quality falls. Aims at 95 to 100 % of
// maxBytes where the input allows; when even the smallest variant is too big, writes
// nothing and says so. frameCount is the number of output positions of the project.
ZGGifFitResult ZGFitGifToSize(const ZGGifVariantEncoder &encode, int frameCount, bool lossyApplies, qint64 maxBytes,
                              const QString &path, const ZGGifProgress &progress = {});

// The output positions whose sizes stand for the whole of count: a few short runs
// spread over the animation, so that frames storing only their changes are measured
// as they are in the whole.
QList<int> ZGGifSamplePositions(int count);

// The bytes of a whole GIF of count output positions, told by a GIF written of the
// sample positions alone: the first frame as it is, and the frames that follow one
// another in the sample standing for every later one (a frame that starts a run
// shows more change than the frames of a whole animation do). -1 when the sample
// cannot be read.
double ZGGifEstimateFromSample(const QString &samplePath, const QList<int> &sample, int count);

// The variant at a point of the quality scale, 0 (as the project asks) to 1 (the
// smallest tried).
ZGGifVariant ZGGifVariantAt(double t, bool lossyApplies);
