#pragma once

#include "Model/ZGImageBrowserItem.h"
#include "Video/ZGMediaTime.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

struct ZGVideoExtractionResult
{
    bool opened = false;
    QString error; // why the movie could not be opened
    qint64 added = 0;
    qint64 skipped = 0; // times that yielded no picture
};

struct ZGVideoExtractionCallbacks
{
    // Asked before every frame and every retry; true stops the extraction.
    std::function<bool()> cancelled;
    // Takes each frame item in time-list order; false stops the extraction.
    std::function<bool(std::shared_ptr<ZGImageBrowserItem>)> add;
    // The whole percentage done after each time.
    std::function<void(int percent)> progress;
};

// Takes one exact picture per time of the movie, in order, each at most
// 2000 × 2000 and upright, as frame items named "<movie>/<name>_NN" after the time's
// position. A time without a picture is tried one unit earlier, down to the clip
// start (or 0), and then skipped. Runs on any thread.
ZGVideoExtractionResult ZGExtractVideoFrames(const QString &moviePath, const QList<ZGMediaTime> &times,
                                             const ZGMediaTime &clipStart,
                                             const ZGVideoExtractionCallbacks &callbacks);
