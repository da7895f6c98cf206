#pragma once

#include "Export/ZGGifEncoding.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

// A GIF as giflib reads it back: an independent check of what the encoders wrote.
struct ZGDecodedFrame
{
    int delay = -1;            // hundredths of a second from the graphic control extension
    int disposal = -1;
    int transparentIndex = -1;
    int localColorCount = 0;   // 0 when the frame uses the global table
    QRect rect;                // where the frame lies on the screen
    QImage image;              // ARGB32, transparent where the transparent index is
    QList<uchar> indices;      // raw palette indices
};

struct ZGDecodedGif
{
    bool ok = false;
    QByteArray version;        // "GIF89a"
    QSize screenSize;
    int globalColorCount = 0;  // 0 when there is no global table
    int loopCount = -1;        // NETSCAPE2.0 repetitions; -1 when there is no such extension
    QList<ZGDecodedFrame> frames;
};

ZGDecodedGif ZGDecodeGif(const QString &path);

// What a viewer shows for each frame: the frames drawn in turn onto a screen that
// starts transparent, each disposed of as it asks (cleared to transparent or put back)
// before the next. ARGB32, transparent where nothing shows.
QList<QImage> ZGShownFrames(const ZGDecodedGif &gif);

// A source handing out the given canvases with the given delay.
ZGGifFrameSource ZGFrameSourceOf(const QList<QImage> &frames, double delay = 0.1);

// A canvas of one colour (the colour's alpha as given; premultiplied ARGB32).
QImage ZGSolidCanvas(QSize size, QColor color);

// A photo-like canvas: soft gradients and blobs of many colours, shifted by phase.
QImage ZGPhotoLikeCanvas(QSize size, int phase);

// Peak signal-to-noise ratio of b against a over the RGB channels, in dB.
double ZGPsnr(const QImage &a, const QImage &b);
