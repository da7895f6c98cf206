/*
 * Lets the main window work with frame positions on any item view. It keeps the view in a QPointer
 * and re-emits the view's selection changes as selectionDidChange. Each method except setView
 * reaches the view through m_view, so setView must run first.
 */
#include "ZGFrameStripAdapter.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

void ZGFrameStripAdapter::setView(QAbstractItemView *view, QAbstractItemModel *defaultModel)
{
    // Only the old selection model's connections to this adapter are dropped. The old view keeps
    // its model.
    if (m_view)
        m_view->selectionModel()->disconnect(this);
    m_view = view;
    // A view that already has a model keeps it, and defaultModel is then ignored.
    if (!view->model())
        view->setModel(defaultModel);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // This connection is made after any setModel because setting a model replaces the selection
    // model.
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ZGFrameStripAdapter::selectionDidChange);
}

bool ZGFrameStripAdapter::isValid(qint64 index) const
{
    return index >= 0 && index < m_view->model()->rowCount();
}

std::set<qint64> ZGFrameStripAdapter::selectionIndexes() const
{
    std::set<qint64> indexes;
    // std::set keeps the rows sorted and without duplicates.
    for (const QModelIndex &index : m_view->selectionModel()->selectedIndexes())
        indexes.insert(index.row());
    return indexes;
}

void ZGFrameStripAdapter::selectIndex(qint64 index)
{
    QItemSelectionModel *selection = m_view->selectionModel();
    // An invalid position uses clearSelection, which empties the selection but leaves the current
    // index where it was.
    if (isValid(index))
        selection->setCurrentIndex(m_view->model()->index(int(index), 0), QItemSelectionModel::ClearAndSelect);
    else
        selection->clearSelection();
}

void ZGFrameStripAdapter::scrollIndexToVisible(qint64 index)
{
    if (isValid(index))
        m_view->scrollTo(m_view->model()->index(int(index), 0));
}

void ZGFrameStripAdapter::reloadData()
{
    // The call is made by name through the meta-object system, so reloadData must be a slot or
    // Q_INVOKABLE. Otherwise invokeMethod returns false and nothing reloads.
    QMetaObject::invokeMethod(m_view->model(), "reloadData");
}
