#pragma once

#include <QPointF>
#include <QRectF>

// Geometry of editing an overlay with the pointer, on plain values. Offsets are in
// canvas pixels along the overlay's own (unrotated) axes; nodes are ZGTracker's.

// The corner of the frame that stays in place while a node is dragged.
enum class ZGFixedCorner { TopLeft, TopRight, BottomLeft, BottomRight };

// Top left for nodes 1 to 3, top right for 0, bottom left for 4 and 5, bottom right
// for 6 and 7 (and anything else).
ZGFixedCorner ZGFixedCornerOfNode(int node);

// The corner's point of rect (y down).
QPointF ZGCornerOfRect(const QRectF &rect, ZGFixedCorner corner);

// A picture overlay's frame after dragging node by (dx, dy), keeping the aspect ratio
// (width / height). Corner nodes first make the two directions agree (mixed
// directions grow the frame) and then follow the larger movement; edge nodes move
// their edge and scale the other side along. A side below 10 pixels, no movement or
// a node that does not resize leave the frame as it is.
QRectF ZGResizeImageFrame(const QRectF &frame, int node, double dx, double dy, double aspectRatio);

// A text overlay's frame after dragging node by (dx, dy): each side on its own, never
// below 4 pixels, the corner opposite the node kept.
QRectF ZGResizeTextFrame(const QRectF &frame, int node, double dx, double dy);

// The centre to hand to ZGOverlay::updateRotateCenter after a resize from oldRect to
// newRect, so that a turned overlay keeps its fixed corner on screen. The corner's
// offset from the old centre is taken in single precision.
QPointF ZGKeptCornerCentre(const QRectF &oldRect, const QRectF &newRect, ZGFixedCorner corner);

// One step of turning with the rotate handle: the angle moves by the pointer's turn
// (a0 - a1, directions as ZGAngleOfPoint gives them), wraps once into 0..2pi and
// snaps to the nearest quarter turn closer than 0.2 radians (2pi snaps to 0).
struct ZGRotationStep
{
    double angle;
    // Snapping changed the angle: the turn is still measured from the old anchor.
    bool snapped;
};
ZGRotationStep ZGRotateStep(double angle, double a0, double a1);
