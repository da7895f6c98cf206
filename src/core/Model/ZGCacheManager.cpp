#include "ZGCacheManager.h"

#include "Platform/ZGImageReader.h"

#include <algorithm>
#include <mutex>

ZGCacheManager &ZGCacheManager::cacheManager()
{
    static ZGCacheManager manager;
    return manager;
}

ZGCacheManager::ZGCacheManager(qint64 maxBytes)
    : m_imageCache(std::max<qint64>(1, maxBytes / 1024))
{
}

QImage ZGCacheManager::imageWithPath(const QString &path)
{
    {
        const std::lock_guard lock(m_mutex);
        if (const QImage *cached = m_imageCache.object(path))
            return *cached;
    }
    // Loaded outside the lock so that one large file does not hold up other
    // threads; two threads missing at once both load, and the later one is kept.
    const QImage image = ZGReadImageFile(path);
    if (image.isNull())
        return {};
    const qsizetype cost = std::max<qsizetype>(1, image.sizeInBytes() / 1024);
    const std::lock_guard lock(m_mutex);
    // The cache owns the copy; a picture larger than the whole cache is not kept.
    m_imageCache.insert(path, new QImage(image), cost);
    return image;
}

void ZGCacheManager::removeCacheWithPath(const QString &path)
{
    const std::lock_guard lock(m_mutex);
    m_imageCache.remove(path);
}

void ZGCacheManager::clearCache()
{
    const std::lock_guard lock(m_mutex);
    m_imageCache.clear();
}
