#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// Overlay geometry on plain values, shared by the overlay kinds and the preview.

// Whether an overlay with the 1-based range start..end shows in the frame of the
// 0-based index: start <= index + 1 and index < end.
bool ZGShowsInFrame(qint64 start, qint64 end, qint64 index);

// False when any of the four values is NaN or infinite: nothing is drawn there.
bool ZGIsFiniteRect(const QRectF &rect);

// (x * sx, y * sy, width * sx, height * sy).
QRectF ZGScaleRect(const QRectF &rect, QSizeF scale);

// point turned by -angle about centre: undoes a rotation by angle.
QPointF ZGConvertPoint(QPointF point, QPointF centre, double angle);

// frame moved so that its centre lands where the rotation by angle about centre
// takes it. centre and the displacement are taken in single precision, so equal
// inputs give the same pixels as before; an exact centre hit changes nothing.
QRectF ZGRotateCenterFrame(const QRectF &frame, double angle, QPointF centre);

// A shadow's displacement (y up) for a reference length, a distance in percent of it
// and a direction in degrees, in the single-precision steps the shadows were tuned with.
QSizeF ZGShadowOffset(float reference, float offsetPercent, float angleDegrees);

// A new picture overlay's frame: at most half the canvas in each direction (never
// enlarged), centred on it. The zero rectangle for a picture without area.
QRectF ZGPlacePicture(QSizeF picture, QSizeF canvas);
