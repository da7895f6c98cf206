/*
 * Presents the project's frame list as a flat Qt list model and keeps it in step through the
 * project's signals. Inserts and removals become row inserts and removals, a move becomes a layout
 * change that carries persistent indexes (the selection) with their frames, and a reset reloads
 * every row; m_items is always refilled whole from the project. Drags carry file URLs plus the
 * rows tagged with this model's address, and only drops that decode back to this same model are
 * accepted. Those drops reorder through moveItems, which edits the project with m_moving set and
 * then rebuilds the rows once. A thumbnail is asked for while painting; a frame still without one
 * is recorded in m_awaiting and gets a dataChanged when the cache reports its key.
 */
#include "ZGFrameStripModel.h"

#include "ZGImageBrowserView.h"
#include "Platform/ZGStrings.h"
#include "Shared/ZGThumbnailCache.h"

#include <QDataStream>
#include <QFileInfo>
#include <QMimeData>
#include <algorithm>

namespace {
// This is the private format for the row list. mimeTypes advertises it beside text/uri-list, and
// canDropMimeData accepts nothing that lacks it.
const QString kRowsMimeType = QStringLiteral("application/x-loopsmith-frame-rows");

// The rows of a drag, and the model they belong to, so that only drops on the
// strip they came from reorder.
QByteArray encodeRows(const void *model, const QList<int> &rows)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // The model's address is written as a 64-bit number so that one layout serves any pointer
    // width. It is only compared on decode, never turned back into a pointer.
    stream << quint64(quintptr(model)) << rows;
    return bytes;
}

// Returns the rows only when the data has this format, reads without a stream error and was
// written by this same model. Anything else, including a drag from another strip or a null
// pointer, gives nullopt, which makes canDropMimeData refuse the drop.
std::optional<QList<int>> decodeRows(const void *model, const QMimeData *data)
{
    if (!data || !data->hasFormat(kRowsMimeType))
        return std::nullopt;
    QDataStream stream(data->data(kRowsMimeType));
    quint64 owner = 0;
    QList<int> rows;
    stream >> owner >> rows;
    if (stream.status() != QDataStream::Ok || owner != quint64(quintptr(model)))
        return std::nullopt;
    return rows;
}
} // namespace

ZGFrameStripModel::ZGFrameStripModel(ZGDataManager &project, int thumbnailPixels, QObject *parent)
    : QAbstractListModel(parent)
    , m_project(project)
    , m_thumbnails(std::make_unique<ZGThumbnailCache>(thumbnailPixels))
{
    connect(m_thumbnails.get(), &ZGThumbnailCache::thumbnailReady, this, &ZGFrameStripModel::thumbnailReady);
    connect(&m_project, &ZGDataManager::framesInserted, this, &ZGFrameStripModel::framesInserted);
    connect(&m_project, &ZGDataManager::framesRemoved, this, &ZGFrameStripModel::framesRemoved);
    // moveItems answers the project's signals itself once it is done. Signals raised while
    // m_moving is set are therefore dropped here and in framesInserted and framesRemoved.
    connect(&m_project, &ZGDataManager::framesMoved, this, [this] {
        if (!m_moving)
            followMovedFrames();
    });
    connect(&m_project, &ZGDataManager::framesReset, this, &ZGFrameStripModel::reload);
    // Any frame's missing state can change, so the whole range is refreshed, but only the tooltip
    // and missing roles. An empty strip has no valid range to name, so nothing is sent.
    connect(&m_project, &ZGDataManager::missingFramesChanged, this, [this] {
        if (!m_items.isEmpty())
            emit dataChanged(index(0, 0), index(int(m_items.size() - 1), 0),
                             {Qt::ToolTipRole, ZGImageBrowserView::MissingRole});
    });
    reload();
}

// Copies the project's frames in order. It is called after every project change, so m_items keeps
// the project's order.
QList<ZGImageBrowserItemPtr> ZGFrameStripModel::projectItems() const
{
    QList<ZGImageBrowserItemPtr> items;
    for (qint64 i = 0, n = m_project.photoCount(); i < n; ++i)
        items.append(m_project.itemAtIndex(i));
    return items;
}

void ZGFrameStripModel::framesInserted(qint64 first, qint64 last)
{
    if (m_moving)
        return;
    // The project already holds the new frames here, so the refill between begin and end includes
    // them. For example, inserting frames 3..4 into 10 gives 12 rows, and rows 5..11 then get
    // their position titles refreshed.
    beginInsertRows({}, int(first), int(last));
    m_items = projectItems();
    endInsertRows();
    // The titles after the new frames changed with their positions.
    if (last + 1 < m_items.size())
        emit dataChanged(index(int(last + 1), 0), index(int(m_items.size() - 1), 0), {Qt::DisplayRole});
}

void ZGFrameStripModel::framesRemoved(qint64 first, qint64 last)
{
    if (m_moving)
        return;
    beginRemoveRows({}, int(first), int(last));
    m_items = projectItems();
    endRemoveRows();
    // Rows from first on now hold frames that moved up, so their position titles changed. When the
    // removal was at the end, first equals the new count and no signal is sent. For example,
    // removing 2..3 of 6 frames leaves 4 rows and refreshes rows 2..3.
    if (first < m_items.size())
        emit dataChanged(index(int(first), 0), index(int(m_items.size() - 1), 0), {Qt::DisplayRole});
}

void ZGFrameStripModel::followMovedFrames()
{
    // Each persistent index is matched to its frame pointer before m_items is replaced, then
    // pointed at that frame's new row. A frame no longer in the project gets indexOf -1, which
    // gives an invalid index. VerticalSortHint tells views that only the row order changed.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList persistent = persistentIndexList();
    QList<ZGImageBrowserItemPtr> persistentItems;
    for (const QModelIndex &index : persistent)
        persistentItems.append(itemAtRow(index.row()));
    m_items = projectItems();
    QModelIndexList moved;
    for (const ZGImageBrowserItemPtr &item : std::as_const(persistentItems))
        moved.append(index(int(m_items.indexOf(item)), 0));
    changePersistentIndexList(persistent, moved);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

ZGFrameStripModel::~ZGFrameStripModel() = default;

int ZGFrameStripModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

ZGImageBrowserItemPtr ZGFrameStripModel::itemAtRow(int row) const
{
    // Out-of-range rows, including the -1 of an invalid index, give nullptr; data and mimeData
    // rely on this instead of checking bounds.
    return row >= 0 && row < m_items.size() ? m_items[row] : nullptr;
}

QVariant ZGFrameStripModel::data(const QModelIndex &index, int role) const
{
    const ZGImageBrowserItemPtr item = itemAtRow(index.row());
    if (!index.isValid() || !item)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return item->imageTitle();
    case Qt::ToolTipRole:
        // Missing is looked up by row rather than by item. This works because m_items mirrors the
        // project's order.
        if (m_project.isFrameMissing(index.row()))
            return ZGLocalizedString("FrameMissing").arg(QFileInfo(item->path()).fileName());
        return QFileInfo(item->path()).fileName();
    case ZGImageBrowserView::MissingRole:
        return m_project.isFrameMissing(index.row());
    case Qt::DecorationRole:
        // nullopt means the thumbnail is still being made, and a null image means it was made but
        // is empty. Both leave the decoration empty.
        if (const std::optional<QImage> thumbnail = thumbnailOf(item); thumbnail && !thumbnail->isNull())
            return *thumbnail;
        return {};
    case ZGImageBrowserView::ThumbnailPendingRole:
        // Only nullopt reports pending. The call also registers the item in m_awaiting, so the
        // pending state clears through the dataChanged that thumbnailReady sends.
        return !thumbnailOf(item).has_value();
    default:
        return {};
    }
}

// Rows are not drop targets, so views drop between rows onto the root. dropMimeData still copes
// with a row given as parent.
Qt::ItemFlags ZGFrameStripModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList ZGFrameStripModel::mimeTypes() const
{
    return {kRowsMimeType, QStringLiteral("text/uri-list")};
}

// Rows are sorted and duplicates removed, and rows with no item are left out. URLs come only from
// rows whose dragPathOfItem is non-empty, so the URL list can be shorter than the row list.
QMimeData *ZGFrameStripModel::mimeData(const QModelIndexList &indexes) const
{
    QList<int> rows;
    for (const QModelIndex &index : indexes)
        if (itemAtRow(index.row()))
            rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());

    QList<QUrl> urls;
    for (int row : std::as_const(rows))
        if (const QString path = dragPathOfItem(*m_items[row]); !path.isEmpty())
            urls.append(QUrl::fromLocalFile(path));

    // Ownership of the QMimeData passes to the caller, as QAbstractItemModel::mimeData requires.
    auto *data = new QMimeData;
    data->setUrls(urls);
    data->setData(kRowsMimeType, encodeRows(this, rows));
    return data;
}

Qt::DropActions ZGFrameStripModel::supportedDragActions() const
{
    // Drags are offered only as copies. Since dropMimeData treats any action other than
    // IgnoreAction alike, an internal drop still reorders.
    return Qt::CopyAction;
}

Qt::DropActions ZGFrameStripModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

bool ZGFrameStripModel::canDropMimeData(const QMimeData *data, Qt::DropAction, int, int, const QModelIndex &) const
{
    return decodeRows(this, data).has_value();
}

bool ZGFrameStripModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int,
                                     const QModelIndex &parent)
{
    const std::optional<QList<int>> rows = decodeRows(this, data);
    if (!rows || action == Qt::IgnoreAction)
        return false;
    // row is -1 when the drop lands on an item or on empty space. On an item the frames go before
    // it; on empty space they go after the last frame.
    int destination = row;
    if (destination < 0)
        destination = parent.isValid() ? parent.row() : rowCount();
    // itemsMoved is emitted only when something actually moved; a drop that changes nothing
    // returns false.
    if (!moveItems(*rows, destination))
        return false;
    emit itemsMoved();
    return true;
}

// rows is taken by value, so sorting it leaves the caller's list alone. For example, with 6
// frames, rows {1,4} and destination 3: removing 4 leaves the destination at 3, and removing 1
// lowers it to 2. Inserting frame 1 at 2 and frame 4 at 3 then gives 0,2,1,4,3,5, so both frames
// sit before frame 3.
bool ZGFrameStripModel::moveItems(QList<int> rows, int destination)
{
    const int count = rowCount();
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.isEmpty() || rows.front() < 0 || rows.back() >= count || destination < 0 || destination > count)
        return false;
    // Dropping a run of frames just before or after itself changes nothing.
    const bool contiguous = rows.back() - rows.front() + 1 == rows.size();
    // For example, rows {2,3,4} with any destination from 2 to 5 returns here.
    if (contiguous && destination >= rows.front() && destination <= rows.back() + 1)
        return false;

    // Take the frames out from the last to the first, then insert them in their
    // former order at the destination, which moves down for each frame taken out
    // before it. The rows follow once, at the end.
    m_moving = true;
    QList<ZGImageBrowserItemPtr> taken;
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        if (*it < destination)
            --destination;
        ZGImageBrowserItemPtr item = m_items[*it];
        m_project.removeItem(item);
        taken.prepend(item);
    }
    for (qsizetype i = 0; i < taken.size(); ++i)
        m_project.insertItem(taken[i], destination + i);
    // m_moving is cleared before followMovedFrames so that later project signals are handled
    // again. The one layout change stands in for every signal skipped during the move.
    m_moving = false;
    followMovedFrames();
    return true;
}

void ZGFrameStripModel::reload()
{
    // A reset drops every persistent index, so the selection clears. This runs at construction and
    // on framesReset.
    beginResetModel();
    m_items = projectItems();
    endResetModel();
}

// An empty path gives an empty result, and an existing file gives its absolute path. Otherwise the
// parent of the path is tried: for /a/clip.gif/3, which is not a file, /a/clip.gif is returned
// when it is a file. When neither exists the result is empty, and mimeData leaves that frame out
// of the URLs.
QString ZGFrameStripModel::dragPathOfItem(const ZGImageBrowserItem &item)
{
    const QString path = item.path();
    if (path.isEmpty())
        return {};
    const QFileInfo file(path);
    if (file.isFile())
        return file.absoluteFilePath();
    // A picture taken out of a larger file carries a made-up path below that file.
    const QFileInfo container(file.path());
    return container.isFile() ? container.absoluteFilePath() : QString();
}

// This is const because data calls it, which is why m_awaiting is mutable. The contains check
// keeps an item from being listed twice under one key when it is painted again before its
// thumbnail arrives. The key is imageUID, so frames that share it wait on one thumbnail.
std::optional<QImage> ZGFrameStripModel::thumbnailOf(const ZGImageBrowserItemPtr &item) const
{
    std::optional<QImage> thumbnail = m_thumbnails->thumbnail(*item);
    if (!thumbnail) {
        const QString key = item->imageUID();
        if (!m_awaiting.contains(key, item.get()))
            m_awaiting.insert(key, item.get());
    }
    return thumbnail;
}

void ZGFrameStripModel::thumbnailReady(const QString &key)
{
    // Only the frames that asked wait for it: no key is made for every frame of a
    // strip of thousands each time a thumbnail comes in.
    const QList<const ZGImageBrowserItem *> waiting = m_awaiting.values(key);
    // Every entry for the key goes, so a frame that still lacks a thumbnail registers again the
    // next time it is painted.
    m_awaiting.remove(key);
    for (const ZGImageBrowserItem *item : waiting) {
        // Pointers are compared by address only and never dereferenced. A frame removed in the
        // meantime is simply not found and gets no signal.
        const auto row = std::find_if(m_items.cbegin(), m_items.cend(),
                                      [item](const ZGImageBrowserItemPtr &frame) { return frame.get() == item; });
        if (row != m_items.cend()) {
            const QModelIndex changed = index(int(row - m_items.cbegin()), 0);
            emit dataChanged(changed, changed, {Qt::DecorationRole, ZGImageBrowserView::ThumbnailPendingRole});
        }
    }
}
