#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QImageReader;

// Decoding picture files. Only regular files are opened (a pipe named photo.png
// would block the reader forever), the file's orientation is applied, pictures come
// out as 32-bit premultiplied ARGB, and a picture too large to decode within the
// reader's allocation limit answers a null image. Safe to call from any thread.

// The first picture of a file, its longer side scaled down to at most maxPixelSize
// (smaller pictures keep their size; each side stays at least 1 pixel).
QImage ZGCreateThumbnailFromFile(const QString &path, double maxPixelSize);

// The first picture of a file at full size.
QImage ZGReadImageFile(const QString &path);

// The size of a file's first picture as its header tells it, without decoding the
// pixels; invalid when the file cannot be read as a picture.
QSize ZGImageSizeOfFile(const QString &path);

// A picture too large to decode within the memory a decode may take: its size and
// the most pixels a picture of its format may have (a JPEG scales while decoding, so
// it may have more than the others).
struct ZGOversizedPicture
{
    QSize size;
    qint64 maxPixels = 0;
};

// Whether the file's first picture can be decoded within the memory a decode may
// take: its header reads and it is small enough (a 20,000 x 20,000 PNG would pass
// its header check and then fail every decode). When it is too large, tooLarge
// (if given) tells how large and what the limit is.
bool ZGImageFileFitsDecodeLimit(const QString &path, std::optional<ZGOversizedPicture> *tooLarge = nullptr);

// The number of pictures in a file (a multi-picture GIF or TIFF has several);
// 0 when the file cannot be read as a picture.
int ZGImageCountOfFile(const QString &path);

// Reads every picture of a file in order, each scaled like ZGCreateThumbnailFromFile,
// and hands it to visit with its 0-based number. Reading stops at the first picture
// that fails to decode, or when visit answers false. Returns the number handed on.
int ZGReadImagesOfFile(const QString &path, double maxPixelSize,
                       const std::function<bool(int index, const QImage &image)> &visit);

// A reader of the file set up as every decode here is (orientation applied, the
// allocation limit set); null when the file is not a regular readable picture file.
std::unique_ptr<QImageReader> ZGOpenImageReader(const QString &path);

// Decodes the reader's current picture as ZGCreateThumbnailFromFile does; null on failure.
QImage ZGReadCurrentPicture(QImageReader &reader, double maxPixelSize);
