#pragma once

#include "Canvas/ZGSizeItem.h"

#include <QList>
#include <QString>

// The file that keeps the custom canvas sizes between runs: a JSON array of objects
// with "name" (text), "size" ({"width", "height"} in pixels, each 60 ... 2000) and
// "orientation" (true for landscape).

enum class ZGCustomSizeFileState {
    Missing,    // nothing at the path
    Read,       // read in full
    Unreadable, // something is there that is not a regular file or not a valid list
};

struct ZGCustomSizeFileContents
{
    ZGCustomSizeFileState state = ZGCustomSizeFileState::Missing;
    QList<ZGSizeItem> items; // empty unless state is Read
};

// Reads the whole list or nothing: one bad entry makes the file unreadable.
ZGCustomSizeFileContents ZGReadCustomSizeFile(const QString &path);
// The same from the file's bytes: Read or Unreadable.
ZGCustomSizeFileContents ZGParseCustomSizeList(const QByteArray &data);

// Replaces the file atomically; false when that fails. When keepAside is true,
// whatever is at the path is first renamed to "<name>.bak" (or the next free
// "<name>_001.bak", ...), so an unreadable file is never overwritten; when that
// rename fails nothing is written.
bool ZGWriteCustomSizeFile(const QString &path, const QList<ZGSizeItem> &items, bool keepAside);
