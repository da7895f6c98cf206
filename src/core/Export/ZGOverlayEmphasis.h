#pragma once

#include "ZGFrameQuantizer.h"

#include <QImage>

// What keeps a frame's captions and stickers crisp, read from the overlays as they
// were drawn (premultiplied ARGB of the canvas size): their main colours, which the
// frame's palette is to hold exactly, and the pixels the overlays cover fully, which
// keep those colours instead of being dithered. Nothing for a null layer.
ZGQuantizeHints ZGOverlayEmphasis(const QImage &overlays);

// The part of hints that falls in rect of a canvas width pixels wide.
ZGQuantizeHints ZGCropHints(const ZGQuantizeHints &hints, int width, const QRect &rect);
