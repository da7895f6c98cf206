#pragma once

#include <QString>
#include <QStringList>

// Files and media types. Every function is safe to call from any thread.

// Bitmap file types answered by ZGBitmapTypeForPath.
enum ZGBitmapType { ZGBitmapTypeTIFF = 0, ZGBitmapTypeBMP = 1, ZGBitmapTypeGIF = 2, ZGBitmapTypeJPEG = 3, ZGBitmapTypePNG = 4 };

// The folder's entries (every entry below it when recursive), hidden names skipped,
// whose extension equals ext in lower case; "*" keeps every entry. Empty when the
// folder cannot be listed.
QStringList ZGListFilesWithExtension(const QString &folder, const QString &ext, bool recursive);
