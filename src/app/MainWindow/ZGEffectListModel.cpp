/*
 * Builds every row up front: "Original" with the sample, then one row per filter with no thumbnail
 * yet. Thumbnails are rendered on the model's own thread pool. Each task renders a snapshot of its
 * filter and posts the image back to the model's thread with a queued call. store then writes the
 * image, reports the row as changed and counts m_pending down until thumbnailsReady. A QPointer
 * drops results that arrive after the model is gone.
 */
#include "ZGEffectListModel.h"

#include "Effects/ZGFilterManager.h"
#include "Platform/ZGStrings.h"
#include "Utility/ZGHandOver.h"

#include <QIcon>
#include <QMetaObject>
#include <QPixmap>
#include <QPointer>
#include <QRunnable>

ZGEffectListModel::ZGEffectListModel(const ZGFilterManager &manager, const QImage &sample, QSize cellSize,
                                     QObject *parent)
    : QAbstractListModel(parent)
    , m_cellSize(cellSize)
{
    m_items.append({ZGLocalizedString("Original"), sample});
    for (qint64 i = 0; i < manager.filterCount(); ++i)
        m_items.append({manager.filterNameAtIndex(i), {}});
    if (sample.isNull()) {
        // Nothing is rendered and m_pending stays 0. The signal is still posted queued, so a
        // listener connected right after construction still receives it.
        QMetaObject::invokeMethod(this, &ZGEffectListModel::thumbnailsReady, Qt::QueuedConnection);
        return;
    }
    // Each render works on its own copy of the entry's filter; one thread per
    // render, since the pool already spreads the entries over the cores.
    const QImage source = sample.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    m_pending = int(manager.filterCount());
    QPointer<ZGEffectListModel> self(this);
    for (qint64 i = 0; i < manager.filterCount(); ++i) {
        const ZGFilterChain chain = manager.filters().at(i).filter.snapshot();
        // Filter i sits at row i + 1 because row 0 is "Original".
        const int row = int(i) + 1;
        m_pool.start(ZGHandOver([self, chain, source, row] {
            const QImage thumbnail = chain.render(source, ZGRenderThreads::One);
            QMetaObject::invokeMethod(
                self,
                ZGHandOver([self, row, thumbnail] {
                    // If the model was destroyed before this queued call runs, the thumbnail is
                    // discarded.
                    if (self)
                        self->store(row, thumbnail);
                }),
                Qt::QueuedConnection);
        }));
    }
    // This holds only when there are no filters, since m_pending was set to the filter count.
    if (m_pending == 0)
        QMetaObject::invokeMethod(this, &ZGEffectListModel::thumbnailsReady, Qt::QueuedConnection);
}

ZGEffectListModel::~ZGEffectListModel()
{
    m_pool.clear();
    // Renders still running when the model is destroyed post results that later find the QPointer
    // null.
    m_pool.waitForDone();
}

int ZGEffectListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant ZGEffectListModel::data(const QModelIndex &index, int role) const
{
    // A negative row only comes with an invalid index, which the first test already rejects.
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const Item &item = m_items[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
        return item.title;
    case Qt::DecorationRole:
        // An icon is drawn at the grid's icon size, a pixmap at its own.
        return item.thumbnail.isNull() ? QVariant() : QVariant(QIcon(QPixmap::fromImage(item.thumbnail)));
    case Qt::SizeHintRole:
        return m_cellSize;
    case Qt::TextAlignmentRole:
        return int(Qt::AlignHCenter | Qt::AlignTop);
    default:
        return {};
    }
}

Qt::ItemFlags ZGEffectListModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QString ZGEffectListModel::titleAtRow(int row) const
{
    return row >= 0 && row < m_items.size() ? m_items[row].title : QString();
}

QImage ZGEffectListModel::thumbnailAtRow(int row) const
{
    return row >= 0 && row < m_items.size() ? m_items[row].thumbnail : QImage();
}

void ZGEffectListModel::store(int row, const QImage &thumbnail)
{
    m_items[row].thumbnail = thumbnail;
    emit dataChanged(index(row, 0), index(row, 0), {Qt::DecorationRole});
    // The count goes down once per arriving thumbnail. For example, with 3 filters it starts at 3,
    // the third store brings it to 0 and emits thumbnailsReady, and isComplete turns true at the
    // same moment.
    if (--m_pending == 0)
        emit thumbnailsReady();
}
