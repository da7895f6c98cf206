#include "ZGAdjustmentFilters.h"

// A new set holds the neutral values, so neutral means equal to a new set.
bool ZGAdjustmentFilters::isNeutral() const
{
    return *this == ZGAdjustmentFilters{};
}

void ZGAdjustmentFilters::reset()
{
    *this = ZGAdjustmentFilters{};
}
