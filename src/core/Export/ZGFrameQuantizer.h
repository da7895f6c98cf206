#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>
#include <memory>

// One frame reduced to its own palette of at most 256 colours.
struct ZGIndexedFrame
{
    // Where the frame lies on the screen; a frame may cover only part of it.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // One palette index per pixel, rows top to bottom without gaps.
    QByteArray indices;
    // Opaque colours, except the entry at transparentIndex.
    QList<QRgb> palette;
    // The entry standing for pixels nothing was painted on; -1 when there is none.
    int transparentIndex = -1;
    // Straight RGBA of the colours the pixels stand for, and of what the screen shows
    // beneath them (empty when clear or unknown): lossy compression measures its
    // errors against them.
    QByteArray wanted;
    QByteArray beneath;
    // One byte a pixel: non-zero where the pixel shows a caption's or sticker's pinned
    // colour, which lossy compression must keep exactly. Empty when there is none.
    QByteArray pinned;

    [[nodiscard]] bool isNull() const { return palette.isEmpty(); }
};

// What a frame's pixels are quantised with beyond themselves.
struct ZGQuantizeHints
{
    // Straight RGBA of what the viewer already shows beneath the frame (the same
    // size): pixels that look closer to it than to any palette colour become
    // transparent. Empty when the frame is shown on a cleared screen.
    QByteArray background;
    // Opaque colours the palette must hold exactly.
    QList<QRgb> fixedColors;
    // One byte per pixel: non-zero marks a pixel drawn on purpose in a fixed colour
    // (a caption, a sticker), which keeps that colour exactly instead of being
    // dithered. Empty when no pixel is marked.
    QByteArray exact;
    // The most colours the palette may hold, the transparent entry among them (2 to 256).
    int maxColours = 256;
};

// One byte a pixel of rgba (straight RGBA): non-zero where hints mark the pixel and
// it is drawn in one of their fixed colours, which it must show and no other. Empty
// when there is no such pixel.
QByteArray ZGPinnedPixels(const QByteArray &rgba, const ZGQuantizeHints &hints);

// Quantises a composed canvas (any 32-bit format; premultiplied is undone) with
// libimagequant, dithering on. Pixels of alpha 0 become the transparent entry; every
// other pixel is shown opaque in its own colour, since GIF has no partial alpha.
// A null frame answers null. Safe to call from several threads at once.
ZGIndexedFrame ZGQuantizeFrame(const QImage &frame);

// The same for straight RGBA bytes of width × height whose alpha is 0 or 255.
ZGIndexedFrame ZGQuantizeRgba(const QByteArray &rgba, int width, int height, const ZGQuantizeHints &hints = {});

struct ZGFramePaletteData;

// Colours chosen for a frame ahead of its remap. Choosing them needs only the frame, so
// it can run ahead on another thread while the remap waits for what the screen will
// show. Used by one thread at a time.
struct ZGFramePalette
{
    std::shared_ptr<ZGFramePaletteData> d;

    [[nodiscard]] bool isNull() const { return !d; }
};

// Chooses the colours for the pixels of rgba (straight, width × height), with a
// transparent entry besides, holding hints' fixed colours. weights (one byte a pixel,
// or empty) says how much each pixel counts; hints' marked pixels count most. Null on
// failure. Safe to call from several threads.
ZGFramePalette ZGChoosePalette(const QByteArray &rgba, int width, int height, const ZGQuantizeHints &hints,
                               const QByteArray &weights = {});

// Quantises like ZGQuantizeRgba, but to colours chosen before, each first moved to the
// mean of the pixels of rgba it stands for. A large frame is remapped in two parts at
// once, to one palette.
ZGIndexedFrame ZGRemapRgba(const ZGFramePalette &palette, const QByteArray &rgba, int width, int height,
                           const ZGQuantizeHints &hints);

// Straight (not premultiplied) RGBA bytes of a canvas, with alpha either 0 or 255.
QByteArray ZGOpaqueOrClearRgba(const QImage &frame);
