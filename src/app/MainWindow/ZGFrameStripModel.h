#pragma once

#include "Model/ZGDataManager.h"

#include <QAbstractListModel>
#include <QList>
#include <QMultiHash>
#include <QUrl>
#include <memory>

class ZGThumbnailCache;

// The project's frames as a list model for the frame strip: one row per frame,
// titled by its position, with its thumbnail made in the background.
//
// The rows follow the project's frame list by its signals: inserted and removed
// frames become inserted and removed rows, moved frames keep their selection.
// Dragging frames writes the files they came from (for external targets) and the
// rows (for reordering within the same strip); dropping the rows back moves the
// frames in the project.
class ZGFrameStripModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit ZGFrameStripModel(ZGDataManager &project, int thumbnailPixels, QObject *parent = nullptr);
    ~ZGFrameStripModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

    // Shows the project's frames anew (a reset: the selection is cleared).
    void reload();
    ZGImageBrowserItemPtr itemAtRow(int row) const;

    // Moves the frames at the given rows to land before `destination` (0 … row
    // count), keeping their order, through the project's removeItem and
    // insertItem (which renumber the titles and mark the project changed).
    // Selected rows follow their frames. False when nothing moved.
    bool moveItems(QList<int> rows, int destination);

    // The file a frame stands for outside the application: its own file, or the
    // file a picture was taken out of (a split GIF or TIFF, a movie). Empty when
    // neither exists.
    static QString dragPathOfItem(const ZGImageBrowserItem &item);

signals:
    // Frames were reordered by dragging within the strip.
    void itemsMoved();

private:
    // The item's thumbnail; when it is still being made, the item waits for it.
    std::optional<QImage> thumbnailOf(const ZGImageBrowserItemPtr &item) const;
    void thumbnailReady(const QString &key);
    [[nodiscard]] QList<ZGImageBrowserItemPtr> projectItems() const;
    // The rows become the project's frames in a new order; persistent indexes
    // (the selection) follow their frames.
    void followMovedFrames();
    void framesInserted(qint64 first, qint64 last);
    void framesRemoved(qint64 first, qint64 last);

    ZGDataManager &m_project;
    QList<ZGImageBrowserItemPtr> m_items;
    std::unique_ptr<ZGThumbnailCache> m_thumbnails;
    // The frames waiting for a thumbnail, by its key; asked for while drawing. Only
    // compared with the rows' frames, never followed (a frame may have gone).
    mutable QMultiHash<QString, const ZGImageBrowserItem *> m_awaiting;
    // While moveItems edits the project, whose signals it answers at the end.
    bool m_moving = false;
};
