#pragma once

// Pointer cursors the overlay editing asks for; the application maps them to the
// toolkit's cursors and to the pictures "tl2br", "tr2bl" and "rotateCursor".
enum class ZGCursorKind {
    Arrow,
    OpenHand,
    ClosedHand,
    ResizeUpDown,
    ResizeLeftRight,
    ResizeTopLeftToBottomRight,
    ResizeTopRightToBottomLeft,
    Rotate
};

// The resize cursor for a node facing direction a (radians, see ZGTracker::angleOfNode);
// the arrow for the exact boundaries 5pi/8, 7pi/8 and 13pi/8 and anything outside.
ZGCursorKind ZGCursorKindForNodeAngle(double a);
