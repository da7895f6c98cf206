#pragma once

#include "ZGGifEncoding.h"

// Ways of making the plain GIF smaller; all off writes every frame whole and exact.
struct ZGPlainGifOptions
{
    // Frames store only the pixels that change what the viewer shows: the rest stay
    // transparent, each frame is cut to the rectangle around its changes, and frames
    // are cleared only where the next one needs a clear screen.
    bool interframe = false;
    // The lossy LZW level, 0 (exact) to 100.
    int lossy = 0;
    // The most colours a frame's table holds, 2 to 256 (the transparent entry among
    // them). Fitting to a size lowers it where raising the lossy level further would
    // cost more quality for the same bytes.
    int colours = 256;
};

// The plain encoder: every frame gets its own palette (libimagequant, dithering on) and
// a GIF89a with a local colour table per frame, the delay in hundredths rounded like
// the optimised path, pixels of alpha 0 transparent, and the looping extension (repeat
// forever). Frames are quantised in parallel, a few at a time so that memory stays
// bounded however long the animation, and written in order. The overlays of a frame
// keep their main colours exactly.
//
// The file is written next to path under a temporary name and renamed into place only
// when complete; a cancelled or failed run leaves nothing behind (and an existing file
// at path untouched). A run without any frame fails.
ZGGifResult ZGEncodePlainGif(const ZGGifFrameSource &source, const QString &path,
                             const ZGGifProgress &progress = {}, const ZGPlainGifOptions &options = {});
