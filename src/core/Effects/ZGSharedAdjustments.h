#pragma once

#include "ZGAdjustmentFilters.h"

#include <functional>
#include <mutex>

// The adjustments a filter manager shares with the composites it hands out. The
// main thread changes them while a GIF is written in the background, so every
// read takes a copy under the lock and renders work on that copy.
class ZGSharedAdjustments
{
public:
    [[nodiscard]] ZGAdjustmentFilters values() const;
    void update(const std::function<void(ZGAdjustmentFilters &)> &change);

private:
    mutable std::mutex m_mutex;
    ZGAdjustmentFilters m_values;
};
