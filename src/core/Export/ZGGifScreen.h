#pragma once

#include "ZGFrameQuantizer.h"
#include "ZGGifStreamWriter.h"

#include <QByteArray>
#include <QRect>
#include <QSize>

// A frame cut down to what it changes on the screen.
struct ZGFrameChange
{
    // The part of the screen the frame covers; never empty.
    QRect rect;
    // Straight RGBA of the rectangle: the frame's pixels, with the pixels the screen
    // already shows closely enough (and the frame's own see-through pixels) cleared.
    QByteArray rgba;
    // Straight RGBA of what the screen shows under the rectangle; empty when the
    // screen there is clear.
    QByteArray background;
    // Straight RGBA of the frame's own pixels in the rectangle, none cleared.
    QByteArray wanted;
    // The pinned marks of the rectangle's pixels (see ZGPinnedPixels); empty when none.
    QByteArray pinned;
    // The rectangle is drawn as the frame has it, no pixel left to the screen: the
    // frame quantised whole, cut to the rectangle, serves as well.
    bool asItIs = false;
};

// What a viewer of the GIF shows between frames, kept up to date as frames are
// written, so that each frame need only store the pixels that change: the rest is
// left transparent and the frame is cut to the rectangle around its changes.
class ZGGifScreen
{
public:
    explicit ZGGifScreen(QSize size);

    // How far (weighted colour distance) a shown pixel may lie from the frame's before
    // it is drawn again; grows with the lossy level.
    static double tolerance(int lossy);

    // The frame (straight RGBA of the screen's size, alpha 0 or 255) as a change of
    // the screen. wholeScreen keeps the full rectangle: the frame is to clear the
    // whole screen when it goes. Pixels marked in pinned (one byte a pixel, or empty)
    // are left to the screen only where it shows exactly their colour.
    [[nodiscard]] ZGFrameChange changeFor(const QByteArray &rgba, double tolerance, bool wholeScreen,
                                          const QByteArray &pinned = {}) const;

    // How much each pixel of a frame (straight RGBA, alpha 0 or 255) weighs when its
    // colours are chosen before the screen it goes onto is known: most where it
    // differs from previous (the frame before, the same size; empty when the screen
    // is clear) by more than tolerance, since those pixels are sure to be drawn, less
    // elsewhere, where the screen may still need them drawn. One byte a pixel.
    static QByteArray changeWeights(const QByteArray &rgba, const QByteArray &previous, double tolerance);

    // Shows a frame written with the given disposal: its opaque pixels replace the
    // screen's, and a clearing frame leaves its rectangle clear for the next one.
    void show(const ZGIndexedFrame &frame, ZGGifDisposal disposal);

private:
    QSize m_size;
    // Straight RGBA; alpha 0 where the screen is clear.
    QByteArray m_pixels;
};

// Cuts an indexed frame down to the rectangle around its pixels that are not
// transparent (one transparent pixel when there is none).
void ZGCropToDrawnPixels(ZGIndexedFrame &frame);

// Cuts an indexed frame down to a rectangle of its own pixels.
void ZGCropIndexedFrame(ZGIndexedFrame &frame, const QRect &kept);

// Whether a frame's pixels (straight RGBA) will most likely be drawn as they are,
// weighed by changeWeights: where fewer could stay than must change.
bool ZGLikelyDrawnAsItIs(const QByteArray &weights);

// The share (0 to 1) of a frame's drawn pixels (straight RGBA) that change against the
// frame before it, from its changeWeights; see-through pixels neither move nor count.
double ZGMovingShare(const QByteArray &rgba, const QByteArray &weights);

// The lossy level for a frame of which the given share moves: the eye follows motion
// and misses the small errors in it that it would see on a still picture, so a frame
// that moves all over takes up to three times the level set for still ones.
int ZGLossyForMotion(int lossy, double moving);
