#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// Files and media types. Every function is safe to call from any thread.

// Bitmap file types answered by ZGBitmapTypeForPath.
enum ZGBitmapType { ZGBitmapTypeTIFF = 0, ZGBitmapTypeBMP = 1, ZGBitmapTypeGIF = 2, ZGBitmapTypeJPEG = 3, ZGBitmapTypePNG = 4 };

// The folder's entries (every entry below it when recursive), hidden names skipped,
// whose extension equals ext in lower case; "*" keeps every entry. Empty when the
// folder cannot be listed.
QStringList ZGListFilesWithExtension(const QString &folder, const QString &ext, bool recursive);

// The file's size for people, for example "2.1 MB" (decimal units, the user's locale,
// on every system). Empty when the file's attributes cannot be read.
QString ZGFileSizeText(const QString &path);

// Every picture file at any depth below folder, hidden ones included, as
// folder + "/" + the path relative to it. Empty when the folder does not exist.
QStringList ZGListImageFilesBelow(const QString &folder);

// True for a regular file whose type (by extension, by content when it has none) the
// image reader can decode. A text file named x.jpg counts: decoding it fails later.
bool ZGIsImageFile(const QString &path);
bool ZGContainsImageFile(const QStringList &paths);

// True for a regular file whose type is a video type.
bool ZGIsMovieFile(const QString &path);
bool ZGContainsMovieFile(const QStringList &paths);

// The bitmap type by extension, compared case-sensitively; anything else is JPEG.
ZGBitmapType ZGBitmapTypeForPath(const QString &path);

// The file's first picture at full size; null when it cannot be read.
QImage ZGCreateImageFromFile(const QString &path);
