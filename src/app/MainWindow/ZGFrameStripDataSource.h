#pragma once

#include <QStringList>
#include <set>

class ZGDataManager;

// The project's side of dragging frames within the strip and out of it.

// Moves the frames at these positions so that they come before the frame that was at
// destination (the count: to the end), keeping their order.
void ZGMoveFrames(ZGDataManager &project, const std::set<qint64> &indexes, qint64 destination);

// The files a drag of these frames carries, in position order: a picture of a
// multi-picture file stands for that file.
QStringList ZGDraggedFramePaths(const ZGDataManager &project, const std::set<qint64> &indexes);
