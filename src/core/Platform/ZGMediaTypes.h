#pragma once

#include <QMimeType>
#include <QString>

// Media types of files from the shared MIME database. Safe to call from any thread.

// The type of a regular file: by its extension when it has one (its content decides
// only between several types claiming the extension, or when none does), by its
// content otherwise. Invalid for a missing path, a folder or any other non-regular file.
QMimeType ZGMimeTypeOfFile(const QString &path);

// True for a type the image reader decodes, or one inheriting such a type.
bool ZGIsImageMimeType(const QMimeType &type);

// True for a video/* type or one inheriting a video/* type.
bool ZGIsMovieMimeType(const QMimeType &type);
