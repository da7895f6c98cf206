#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

// Fixtures the tests make for themselves.

// Writes a GIF whose pictures (at most 16) are filled with the given colours, in order.
bool ZGWriteTestGif(const QString &path, const QList<QColor> &colours, QSize size);

// A photo-like picture: smooth gradients with detail, different for each seed.
QImage ZGPhotoLikeImage(QSize size, int seed);

// Writes a picture filled with one colour in the format named by the path's extension.
bool ZGWriteSolidImage(const QString &path, QSize size, const QColor &colour);

// Long multi-picture files, written quickly at any length: picture i of each is
// filled with ZGLongFileColour(i), 16 grey levels in turn.
QColor ZGLongFileColour(int picture);
bool ZGWriteLongGif(const QString &path, int pictures, QSize size);
// A TIFF of 8-bit grey pages, PackBits-compressed.
bool ZGWriteLongTiff(const QString &path, int pages, QSize size);

// A PNG whose header claims the size and which holds no pixels: all a reader sees
// before it decodes, without the cost of making a picture that large.
QByteArray ZGPngHeaderBytes(QSize claimed);
bool ZGWritePngHeader(const QString &path, QSize claimed);

// A sticker-like picture: shapes with soft and hard edges and outlines on a
// transparent background, drawn without fonts so it renders the same everywhere.
QImage ZGStickerLikeImage(QSize size);
