/*
 * values() copies the filters under the mutex; update() runs the caller's change while holding it.
 */
#include "ZGSharedAdjustments.h"

ZGAdjustmentFilters ZGSharedAdjustments::values() const
{
    const std::lock_guard lock(m_mutex);
    return m_values;
}

void ZGSharedAdjustments::update(const std::function<void(ZGAdjustmentFilters &)> &change)
{
    const std::lock_guard lock(m_mutex);
    change(m_values);
}
