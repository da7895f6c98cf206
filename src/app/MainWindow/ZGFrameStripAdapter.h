#pragma once

#include <QAbstractItemView>
#include <QObject>
#include <QPointer>
#include <set>


// The main window's hold on its frame strip: any item view whose model has one row
// per project frame and an invokable reloadData(). Positions are project positions.
class ZGFrameStripAdapter : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Uses the view; a view without a model gets the given one. One frame is
    // selected at a time.
    void setView(QAbstractItemView *view, QAbstractItemModel *defaultModel);
    QAbstractItemView *view() const { return m_view; }

    std::set<qint64> selectionIndexes() const;
    // A position outside the frames clears the selection.
    void selectIndex(qint64 index);
    void scrollIndexToVisible(qint64 index);
    // The project's frames changed: the strip reads them again (the selection goes).
    void reloadData();

signals:
    void selectionDidChange();

private:
    bool isValid(qint64 index) const;

    QPointer<QAbstractItemView> m_view;
};
