#include "ZGParallelBands.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <vector>

void ZGForEachBand(int count, int minBand, ZGRenderThreads threads,
                   const std::function<void(int begin, int end)> &work)
{
    if (count <= 0)
        return;
    const int workers = threads == ZGRenderThreads::All ? std::max(1, QThreadPool::globalInstance()->maxThreadCount()) : 1;
    // A few bands per worker even out rows that cost more than others.
    const int bands = std::clamp(count / std::max(1, minBand), 1, workers * 4);
    if (bands == 1 || workers == 1) {
        work(0, count);
        return;
    }
    std::vector<std::pair<int, int>> ranges;
    ranges.reserve(bands);
    for (int i = 0; i < bands; ++i)
        ranges.emplace_back(int(qint64(count) * i / bands), int(qint64(count) * (i + 1) / bands));
    QtConcurrent::blockingMap(ranges, [&work](const std::pair<int, int> &range) { work(range.first, range.second); });
}
