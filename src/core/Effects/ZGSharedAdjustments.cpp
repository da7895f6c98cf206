#include "ZGSharedAdjustments.h"

ZGAdjustmentFilters ZGSharedAdjustments::values() const
{
    const QMutexLocker lock(&m_mutex);
    return m_values;
}

void ZGSharedAdjustments::update(const std::function<void(ZGAdjustmentFilters &)> &change)
{
    const QMutexLocker lock(&m_mutex);
    change(m_values);
}
