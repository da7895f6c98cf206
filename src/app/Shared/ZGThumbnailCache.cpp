#include "ZGThumbnailCache.h"

#include "Model/ZGPhotoLoader.h"
#include "Utility/ZGHandOver.h"


ZGThumbnailCache::ZGThumbnailCache(int maxPixelSize, QObject *parent)
    : QObject(parent)
    , m_maxPixelSize(qMax(1, maxPixelSize))
    , m_cache(kCacheKilobytes)
{
    // Two workers keep the strip filling without taking every core from the
    // preview and the loaders.
    m_pool.setMaxThreadCount(2);
}

ZGThumbnailCache::~ZGThumbnailCache()
{
    m_pool.clear();
    m_pool.waitForDone();
}

std::optional<QImage> ZGThumbnailCache::thumbnail(const ZGImageBrowserItem &item)
{
    const QString key = item.imageUID();
    if (const QImage *cached = m_cache.object(key))
        return *cached;
    if (m_pending.contains(key))
        return std::nullopt;

    m_pending.insert(key);
    const ZGImageRepType type = item.repType();
    const QString path = item.path();
    const QImage picture = type == ZGImageRepType::CGImage ? item.cgimage() : item.image();
    const int maxPixelSize = m_maxPixelSize;
    // Newest requests first: while frames stream in, the cells just scrolled into view
    // get their pictures before the ones passed on the way. The result is handed to
    // this object's thread; a queued call to an object that is gone is dropped, and
    // the destructor waits for running workers.
    m_pool.start(
        ZGHandOver([this, key, type, path, picture, maxPixelSize] {
            const QImage thumbnail = makeThumbnail(type, path, picture, maxPixelSize);
            QMetaObject::invokeMethod(
                this, ZGHandOver([this, key, thumbnail] { store(key, thumbnail); }), Qt::QueuedConnection);
        }),
        m_nextPriority++);
    return std::nullopt;
}

void ZGThumbnailCache::store(const QString &key, const QImage &thumbnail)
{
    m_pending.remove(key);
    m_cache.insert(key, new QImage(thumbnail), qMax<qsizetype>(1, thumbnail.sizeInBytes() / 1024));
    emit thumbnailReady(key);
}

QImage ZGThumbnailCache::makeThumbnail(ZGImageRepType type, const QString &path, const QImage &picture,
                                       int maxPixelSize)
{
    if (type == ZGImageRepType::Path)
        return ZGCreateFramePicture(path, maxPixelSize);
    if (picture.isNull() || qMax(picture.width(), picture.height()) <= maxPixelSize)
        return picture;
    return picture.scaled(maxPixelSize, maxPixelSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
