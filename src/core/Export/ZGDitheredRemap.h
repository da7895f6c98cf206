#pragma once

#include "ZGNearestColour.h"

#include <QList>
#include <QRgb>
#include <QtGlobal>

// Remaps straight RGBA pixels to a palette with Floyd–Steinberg dithering, in rows that
// run alternately right and left. The dithering is held back where it does harm: on a
// hard edge it would fray the line and in fine texture it only adds noise, so there a
// pixel takes little of the error carried to it; an error too small to see is not
// spread, so flat areas keep one index and compress well; and a large one is spread
// only in part, so no stray colour pops out of a smooth area. Remaps to the colours as
// given: the palette is settled beforehand.
class ZGDitheredRemap
{
public:
    // palette: the colours to remap to; transparentIndex: the entry standing for
    // see-through pixels, or -1 when there is none.
    ZGDitheredRemap(const QList<QRgb> &palette, int transparentIndex);

    // Remaps rows [top, bottom) of rgba, a frame of width × height pixels, into the same
    // rows of indices (a byte a pixel). Pixels of alpha 0 take the transparent entry.
    // background, straight RGBA of what the screen shows beneath the frame or null, lets
    // a pixel take the transparent entry where the screen's pixel is no further from the
    // colour wanted than the nearest palette colour; the error spread is then the
    // screen's. Safe to call from several threads at once on different rows.
    void remap(const uchar *rgba, const uchar *background, int width, int height, int top, int bottom,
               uchar *indices) const;

private:
    ZGNearestColour m_nearest;
    QList<QRgb> m_palette;
    int m_transparentIndex;
};
