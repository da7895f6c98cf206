#pragma once

#include <QByteArray>
#include <QList>
#include <QRgb>

// The GIF variant of LZW, written by us rather than giflib so that a run of codes may
// go on over pixels that only look like the string already in the table ("lossy"
// LZW): longer matches, fewer codes, small errors.
struct ZGLzwOptions
{
    // 0 keeps every pixel exact; up to 100 lets a run continue over a pixel whose
    // colour lies within a distance that grows with the level.
    int lossy = 0;
    // The colours of the indices, for measuring how far a substitute lies.
    QList<QRgb> palette;
    // Never substituted for, nor used as a substitute: what shows through it is
    // unrelated to its table colour. -1 when there is none.
    int transparentIndex = -1;
};

// The smallest code size GIF allows for a colour table of colorCount entries.
int ZGLzwMinimumCodeSize(int colorCount);

// Compresses indices (each below 1 << minimumCodeSize) into the bit stream of a GIF
// image: a clear code first, the end code last, codes packed from the lowest bit,
// without the code size byte and without the sub-block lengths. With a lossy level,
// indices is rewritten to the pixels a decoder will see.
QByteArray ZGLzwEncode(QByteArray &indices, int minimumCodeSize, const ZGLzwOptions &options = {});
