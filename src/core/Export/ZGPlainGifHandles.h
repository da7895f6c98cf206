#pragma once

// Owning handles for libimagequant and giflib objects (engine-internal: includes the
// libraries' headers).

#include <gif_lib.h>
#include <libimagequant.h>
#include <memory>

struct ZGLiqDeleter
{
    void operator()(liq_attr *attr) const { liq_attr_destroy(attr); }
    void operator()(liq_image *image) const { liq_image_destroy(image); }
    void operator()(liq_result *result) const { liq_result_destroy(result); }
};
using ZGLiqAttrPtr = std::unique_ptr<liq_attr, ZGLiqDeleter>;
using ZGLiqImagePtr = std::unique_ptr<liq_image, ZGLiqDeleter>;
using ZGLiqResultPtr = std::unique_ptr<liq_result, ZGLiqDeleter>;

struct ZGGifColorMapDeleter
{
    void operator()(ColorMapObject *map) const { GifFreeMapObject(map); }
};
using ZGGifColorMapPtr = std::unique_ptr<ColorMapObject, ZGGifColorMapDeleter>;

// Closing an encoder writes the trailer and frees it; a stream given up on is closed
// the same way and its bytes thrown away by the owner of the output.
struct ZGGifEncoderDeleter
{
    void operator()(GifFileType *gif) const
    {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};
using ZGGifEncoderPtr = std::unique_ptr<GifFileType, ZGGifEncoderDeleter>;
