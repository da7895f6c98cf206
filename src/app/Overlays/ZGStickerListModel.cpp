/*
 * Presents a shared list of sticker items as a flat Qt list model in which every row reports a
 * fixed cell size, its file's base name as tooltip and, when available, an icon from a
 * ZGThumbnailCache. data asks the cache each time a view wants the decoration; a missing or null
 * image leaves the cell blank. When the cache later emits thumbnailReady with a key, the model
 * compares it with each item's imageUID and emits dataChanged for the decoration role, so views
 * ask again and now get the icon.
 */
#include "ZGStickerListModel.h"

#include "Shared/ZGThumbnailCache.h"

#include <QFileInfo>
#include <QIcon>
#include <QPixmap>

ZGStickerListModel::ZGStickerListModel(QList<std::shared_ptr<ZGImageBrowserItem>> stickers, QSize cellSize,
                                       int thumbnailPixels, QObject *parent)
    : QAbstractListModel(parent)
    , m_stickers(std::move(stickers))
    , m_cellSize(cellSize)
    , m_thumbnails(std::make_unique<ZGThumbnailCache>(thumbnailPixels))
{
    connect(m_thumbnails.get(), &ZGThumbnailCache::thumbnailReady, this, &ZGStickerListModel::thumbnailReady);
}

ZGStickerListModel::~ZGStickerListModel() = default;

int ZGStickerListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has rows, and any valid parent has none.
    return parent.isValid() ? 0 : int(m_stickers.size());
}

QVariant ZGStickerListModel::data(const QModelIndex &index, int role) const
{
    // Rows past the end of the list give no data instead of indexing out of range.
    if (!index.isValid() || index.row() >= m_stickers.size())
        return {};
    const ZGImageBrowserItem &item = *m_stickers[index.row()];
    switch (role) {
    case Qt::SizeHintRole:
        return m_cellSize;
    case Qt::ToolTipRole:
        return QFileInfo(item.path()).completeBaseName();
    case Qt::DecorationRole:
        // An empty optional or a null image gives no icon; the cell still keeps its size through
        // SizeHintRole.
        if (const std::optional<QImage> thumbnail = m_thumbnails->thumbnail(item); thumbnail && !thumbnail->isNull())
            return QIcon(QPixmap::fromImage(*thumbnail));
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags ZGStickerListModel::flags(const QModelIndex &index) const
{
    // Selectable but never draggable: stickers stay in the picker.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QString ZGStickerListModel::pathAtRow(int row) const
{
    return row >= 0 && row < m_stickers.size() ? m_stickers[row]->path() : QString();
}

void ZGStickerListModel::thumbnailReady(const QString &key)
{
    // Every row whose item has that key is refreshed, so two rows showing the same image both
    // update from one signal.
    for (int row = 0; row < m_stickers.size(); ++row)
        if (m_stickers[row]->imageUID() == key)
            emit dataChanged(index(row, 0), index(row, 0), {Qt::DecorationRole});
}
