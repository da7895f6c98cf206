#pragma once

#include <QPointF>
#include <QRectF>

// Rectangle placement and pointer angles. Ratios are rounded to single precision
// on purpose: canvas sizes computed from them round outward to the same pixels as
// the GIFs written before, so the arithmetic must not be "improved" to double.

// The source's aspect ratio (only its size is read), as large as fits in target and
// centred in it; scales up or down. When scale is given it receives the new width
// divided by the source width. Any non-positive side gives the zero rectangle and
// leaves scale alone.
QRectF ZGZoomRect(const QRectF &source, const QRectF &target, double *scale = nullptr);

// The source's aspect ratio covering target, centred on it; it overhangs the target
// equally on both sides of one axis. Any non-positive side gives the zero rectangle.
QRectF ZGAspectFillRect(const QRectF &source, const QRectF &target);

// A window size brought within a screen's limits, its aspect ratio kept: first
// the width to maxWidth, then the height to maxHeight.
QSizeF ZGFitWithinLimits(const QSizeF &size, double maxWidth, double maxHeight);

// rect shrunk by dx and dy in total (half on each side); unchanged when that would
// leave no width or no height.
QRectF ZGInsetRect(const QRectF &rect, float dx, float dy);

// Direction of point seen from centre, in radians in [0, 2pi): 0 along +y, turning
// towards +x, so (1, 0) is pi/2. Angles within tolerance of a quarter turn snap to it.
double ZGAngleOfPoint(const QPointF &point, const QPointF &centre, double tolerance);
