#pragma once

#include <QAbstractListModel>

// The project's frames as a list for the frame strip: one row per frame, in
// project order, shown by its title.
class ZGFrameListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // The project changed: every row is read again.
    Q_INVOKABLE void reloadData();
};
