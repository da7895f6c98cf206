/*
 * Both calls forward to the process-wide data manager's project-changed state.
 */
#include "ZGProjectChanged.h"

#include "Model/ZGDataManager.h"

void ZGSetProjectChanged(bool changed)
{
    ZGDataManager::dataManager().setProjectChanged(changed);
}

bool ZGProjectChanged()
{
    return ZGDataManager::dataManager().projectChanged();
}
