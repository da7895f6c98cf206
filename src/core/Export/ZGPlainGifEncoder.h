#pragma once

#include "ZGGifEncoding.h"

// The plain encoder: every frame gets its own palette (libimagequant, dithering on) and
// giflib writes a GIF89a with a local colour table per frame, the delay in hundredths
// rounded like the optimised path, pixels of alpha 0 transparent, and the looping
// extension (repeat forever). Frames are quantised in parallel, a few at a time so that
// memory stays bounded however long the animation, and written in order.
//
// The file is written next to path under a temporary name and renamed into place only
// when complete; a cancelled or failed run leaves nothing behind (and an existing file
// at path untouched). A run without any frame fails.
ZGGifResult ZGEncodePlainGif(const ZGGifFrameSource &source, const QString &path,
                             const ZGGifProgress &progress = {});
