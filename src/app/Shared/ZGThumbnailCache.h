#pragma once

#include "Model/ZGImageBrowserItem.h"

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <optional>

// Thumbnails of image browser items, made on a background pool and kept in a
// bounded cache keyed by the item's identity (imageUID, which changes whenever the
// item's picture is replaced). Asking never decodes on the calling thread.
class ZGThumbnailCache : public QObject
{
    Q_OBJECT

public:
    // The thumbnails kept at most: about 600 strip thumbnails of 228 x 171 pixels.
    static constexpr qsizetype kCacheKilobytes = 96 * 1024;

    // Thumbnails are at most maxPixelSize on their longer side.
    explicit ZGThumbnailCache(int maxPixelSize, QObject *parent = nullptr);
    // Drops the jobs that have not started and waits for the running ones.
    ~ZGThumbnailCache() override;

    // The item's thumbnail when it is made (a null image when the item has no
    // readable picture); nothing while it is still being made. The first request
    // for an identity starts the work; thumbnailReady follows on this object's thread.
    std::optional<QImage> thumbnail(const ZGImageBrowserItem &item);

    int maxPixelSize() const { return m_maxPixelSize; }

    // Makes an item's thumbnail: from its file (the first page of a PDF) for the
    // path type, else its picture scaled down. Safe to call from any thread.
    static QImage makeThumbnail(ZGImageRepType type, const QString &path, const QImage &picture,
                                int maxPixelSize);

signals:
    void thumbnailReady(const QString &key);

private:
    void store(const QString &key, const QImage &thumbnail);

    int m_maxPixelSize;
    QThreadPool m_pool;
    QCache<QString, QImage> m_cache;
    QSet<QString> m_pending;
    int m_nextPriority = 0;
};
