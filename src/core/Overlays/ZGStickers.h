#pragma once

#include <QStringList>

// The built-in sticker collection: every picture file at any depth below the
// resource folder "Stickers", in the order the file system lists them. Empty when
// the folder is missing.
QStringList ZGStickerPaths();

// The same for any folder (the collection's lookup without the resource search).
QStringList ZGStickerPathsInFolder(const QString &folder);
