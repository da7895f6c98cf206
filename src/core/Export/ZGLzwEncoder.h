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
    // colour lies within a distance of a quarter of the level.
    int lossy = 0;
    // The colours of the indices, for measuring how far a substitute lies.
    QList<QRgb> palette;
    // What shows through it is unrelated to its table colour: without `beneath` it is
    // never substituted for, nor used as a substitute. -1 when there is none.
    int transparentIndex = -1;
    // Straight RGBA (4 bytes an index) of the colours the pixels stand for, before
    // quantising: when given, a substitute is measured against the pixel's true
    // colour rather than against the (dithered) colour of its index, and may stand
    // wherever it is no further from the truth than the index itself was.
    QByteArray wanted;
    // Straight RGBA of what the screen shows beneath the pixels (alpha 0 where it is
    // clear): when given, the transparent entry may stand for a pixel whose wanted
    // colour the screen already shows closely enough.
    QByteArray beneath;
    // One byte an index: non-zero where the pixel must show its own colour exactly
    // (a caption's pinned colour); only a substitute of the very same colour may
    // stand there.
    QByteArray pinned;
};

// The smallest code size GIF allows for a colour table of colorCount entries.
int ZGLzwMinimumCodeSize(int colorCount);

// Compresses indices (each below 1 << minimumCodeSize) into the bit stream of a GIF
// image: a clear code first, the end code last, codes packed from the lowest bit,
// without the code size byte and without the sub-block lengths. With a lossy level,
// indices is rewritten to the pixels a decoder will see.
QByteArray ZGLzwEncode(QByteArray &indices, int minimumCodeSize, const ZGLzwOptions &options = {});
