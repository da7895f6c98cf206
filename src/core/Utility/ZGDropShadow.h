#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

// Drop shadows for surfaces that have none of their own: the painted pixels' alpha,
// blurred like a Gaussian of standard deviation blur / 2 (three box passes) and
// tinted with the shadow colour.

// How far, in pixels, a shadow of this blur spreads beyond what casts it.
int ZGShadowBlurExtent(qreal blur);

// The smallest rectangle holding every pixel of image that is not fully transparent;
// empty when there is none. image is 32-bit premultiplied ARGB.
QRect ZGPaintedBounds(const QImage &image);

// The shadow cast by the area of content (32-bit premultiplied ARGB), grown by
// ZGShadowBlurExtent(blur) on every side: its top-left pixel lies at
// area.topLeft() - (extent, extent) in content's pixels. Premultiplied ARGB; null when
// it cannot be allocated.
QImage ZGMakeShadowImage(const QImage &content, const QRect &area, qreal blur, const QColor &color);
