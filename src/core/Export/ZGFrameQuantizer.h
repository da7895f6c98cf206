#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>

// One frame reduced to its own palette of at most 256 colours.
struct ZGIndexedFrame
{
    int width = 0;
    int height = 0;
    // One palette index per pixel, rows top to bottom without gaps.
    QByteArray indices;
    // Opaque colours, except the entry at transparentIndex.
    QList<QRgb> palette;
    // The entry standing for pixels nothing was painted on; -1 when there is none.
    int transparentIndex = -1;

    [[nodiscard]] bool isNull() const { return palette.isEmpty(); }
};

// Quantises a composed canvas (any 32-bit format; premultiplied is undone) with
// libimagequant, dithering on. Pixels of alpha 0 become the transparent entry; every
// other pixel is shown opaque in its own colour, since GIF has no partial alpha.
// A null frame answers null. Safe to call from several threads at once.
ZGIndexedFrame ZGQuantizeFrame(const QImage &frame);
