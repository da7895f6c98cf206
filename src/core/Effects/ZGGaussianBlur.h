#pragma once

#include "ZGParallelBands.h"

#include <QImage>

// A Gaussian blur of an 8-bit premultiplied picture (ARGB32_Premultiplied or
// RGBA8888_Premultiplied) with the given standard deviation in pixels, made of
// three box blurs; edges repeat the border pixels. The result has the picture's
// size and format; a deviation below half a pixel returns the picture as it is.
QImage ZGGaussianBlur(const QImage &image, float sigma, ZGRenderThreads threads);
