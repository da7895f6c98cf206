#include "ZGProjectChanged.h"

#include "Model/ZGDataManager.h"

namespace {
bool g_projectChanged = false;
}

void ZGSetProjectChanged(bool changed)
{
    g_projectChanged = changed;
    if (changed)
        ZGDataManager::dataManager().setGifPath(QString());
}

bool ZGProjectChanged()
{
    return g_projectChanged;
}
