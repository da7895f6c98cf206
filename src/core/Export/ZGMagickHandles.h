#pragma once

// Owning handles for ImageMagick objects (engine-internal: includes the library's header).

#include <memory>
#include <wand/MagickWand.h>

struct ZGMagickWandDeleter
{
    void operator()(MagickWand *wand) const { DestroyMagickWand(wand); }
};
using ZGMagickWandPtr = std::unique_ptr<MagickWand, ZGMagickWandDeleter>;

struct ZGPixelWandDeleter
{
    void operator()(PixelWand *wand) const { DestroyPixelWand(wand); }
};
using ZGPixelWandPtr = std::unique_ptr<PixelWand, ZGPixelWandDeleter>;

// Memory handed out by the library (blobs, exception texts).
struct ZGMagickMemoryDeleter
{
    void operator()(void *memory) const { MagickRelinquishMemory(memory); }
};
template <typename T>
using ZGMagickMemoryPtr = std::unique_ptr<T, ZGMagickMemoryDeleter>;
