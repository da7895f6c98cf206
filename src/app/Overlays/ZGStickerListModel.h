#pragma once

#include "Model/ZGImageBrowserItem.h"

#include <QAbstractListModel>
#include <QList>
#include <QSize>
#include <memory>

class ZGThumbnailCache;

// The sticker collection as a list model: one untitled row per sticker, showing its
// thumbnail once the background pool has made it. Rows cannot be dragged out.
class ZGStickerListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // Every row is a cell of cellSize, also while its thumbnail is being made.
    ZGStickerListModel(QList<std::shared_ptr<ZGImageBrowserItem>> stickers, QSize cellSize, int thumbnailPixels,
                       QObject *parent = nullptr);
    ~ZGStickerListModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The sticker's file, or empty outside the collection.
    QString pathAtRow(int row) const;

private:
    void thumbnailReady(const QString &key);

    QList<std::shared_ptr<ZGImageBrowserItem>> m_stickers;
    QSize m_cellSize;
    std::unique_ptr<ZGThumbnailCache> m_thumbnails;
};
