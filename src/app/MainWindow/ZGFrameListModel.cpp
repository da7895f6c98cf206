/*
 * Reads rows from the process-wide ZGDataManager on every call and keeps nothing itself, so a
 * reload only has to announce a reset.
 */
#include "ZGFrameListModel.h"

#include "Model/ZGDataManager.h"

int ZGFrameListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(ZGDataManager::dataManager().photoCount());
}

QVariant ZGFrameListModel::data(const QModelIndex &index, int role) const
{
    // A row with no item, such as one past the end, gives an empty value. The tooltip shows the
    // frame's path.
    const ZGImageBrowserItemPtr item = ZGDataManager::dataManager().itemAtIndex(index.row());
    if (!item || index.parent().isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return item->title();
    case Qt::ToolTipRole:
        return item->path();
    default:
        return {};
    }
}

void ZGFrameListModel::reloadData()
{
    beginResetModel();
    // An empty reset pair makes attached views discard their rows and selection and ask for them
    // again.
    endResetModel();
}
