#pragma once

#include "ZGGifEncoding.h"

struct ZGOptimizedGifOptions
{
    // Measuring the quantisation error only fills in statistics: the bytes written are
    // the same, and the measurement costs time, so it is off unless asked for.
    bool measureError = false;
};

// The optimising encoder: ImageMagick quantises all frames together to one palette of
// at most 256 colours with Riemersma dithering and writes one GIF89a with a global
// colour table, the looping extension (repeat forever) and every frame's delay.
// Frames with fully transparent pixels keep them transparent, and then every frame is
// cleared before the next so that earlier frames never show through.
//
// The file is written next to path under a temporary name and renamed into place only
// when complete; a cancelled or failed run leaves nothing behind (and an existing file
// at path untouched). A run without any frame fails, and so does a canvas wider or
// taller than ZGOptimizedGifLargestCanvas().
ZGGifResult ZGEncodeOptimizedGif(const ZGGifFrameSource &source, const QString &path,
                                 const ZGGifProgress &progress = {},
                                 const ZGOptimizedGifOptions &options = {});

// The largest canvas the optimising encoder takes: the GIF format's limit, or the
// smaller picture sides ImageMagick's policy allows on this system (Debian's: 16384).
QSize ZGOptimizedGifLargestCanvas();
