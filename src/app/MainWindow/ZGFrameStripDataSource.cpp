/*
 * Helpers that move frames and list dragged file paths by project position in a ZGDataManager.
 */
#include "ZGFrameStripDataSource.h"

#include "Model/ZGDataManager.h"

#include <QFileInfo>
#include <algorithm>

void ZGMoveFrames(ZGDataManager &project, const std::set<qint64> &indexes, qint64 destination)
{
    // The destination is clamped to 0 through the frame count, so a position past the end appends.
    qint64 to = std::clamp<qint64>(destination, 0, project.photoCount());
    QList<ZGImageBrowserItemPtr> taken;
    // Frames are taken from the highest index down so the lower indexes stay valid. Each frame
    // taken from before the destination moves it down by one. For example, moving {1, 3} among
    // frames 0 to 4 to position 5: to goes 5, 4, 3, and reinserting gives 0 2 4 1 3.
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
        ZGImageBrowserItemPtr item = project.itemAtIndex(*it);
        if (!item)
            continue;
        if (*it < to)
            --to;
        project.removeItem(item);
        // Prepending while walking backwards keeps the moved frames in their original order.
        taken.prepend(item);
    }
    for (qsizetype i = 0; i < taken.size(); ++i)
        project.insertItem(taken[i], to + i);
}

QStringList ZGDraggedFramePaths(const ZGDataManager &project, const std::set<qint64> &indexes)
{
    QStringList paths;
    // Paths follow ascending index order, and positions without an item are skipped.
    for (qint64 index : indexes) {
        const ZGImageBrowserItemPtr item = project.itemAtIndex(index);
        if (!item)
            continue;
        // Only frames decoded from a larger file carry a made-up path; a photo
        // whose own name has no extension is still that photo.
        const QString path = item->path();
        const bool pictureOfFile = item->repType() != ZGImageRepType::Path && QFileInfo(path).suffix().isEmpty();
        // QFileInfo::path drops the last path component, so a made-up frame path gives the path of
        // the file it was decoded from.
        paths << (pictureOfFile ? QFileInfo(path).path() : path);
    }
    return paths;
}
