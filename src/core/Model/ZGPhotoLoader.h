#pragma once

#include "Model/ZGImageBrowserItem.h"
#include "Platform/ZGImageReader.h"

#include <QString>
#include <functional>
#include <memory>

// Frame pictures are decoded with their longer side at most this many pixels.
inline constexpr int kZGFrameMaxPixelSize = 2000;

// The picture a frame read from a file shows: the file's first picture, or the first
// page of a "pdf" file, its longer side at most maxPixelSize. Null when neither reads.
QImage ZGCreateFramePicture(const QString &path, int maxPixelSize = kZGFrameMaxPixelSize);

// Turns one photo file into frame items by the loading rules: a picture the reader
// opens becomes one frame read from its path on demand, except that a file with the
// extension "gif", "tif" or "tiff" (compared case-sensitively) gives one frame per
// picture, decoded now at most 2000 pixels on its longer side; a "pdf" file (any
// case) becomes one frame showing its first page; anything else is skipped. A file
// whose header (or first page) does not read, or whose picture is too large to
// decode, gives no frame, so that it is skipped with a word to the user instead of
// becoming a blank frame.
struct ZGPhotoLoadResult
{
    bool recognised = false; // a picture or PDF file, even when nothing was added
    int added = 0;
    // Set when nothing was added because the picture is too large to decode.
    std::optional<ZGOversizedPicture> tooLarge;
};

// cancelled is asked before each picture of a multi-picture file; add takes each
// item in order and answers false to stop. Runs on any thread.
ZGPhotoLoadResult ZGLoadFramesFromFile(const QString &path, const std::function<bool()> &cancelled,
                                       const std::function<bool(std::shared_ptr<ZGImageBrowserItem>)> &add);
