#pragma once

#include <QCache>
#include <QImage>
#include <QString>
#include <mutex>

// The pictures of sticker and image overlays, loaded from their files and kept in
// an evictable cache: when the total passes the byte limit the least recently used
// pictures are dropped and reloaded on their next request. Thread-safe.
class ZGCacheManager
{
public:
    static ZGCacheManager &cacheManager();

    // The cache holds at most maxBytes of decoded pixels.
    explicit ZGCacheManager(qint64 maxBytes = qint64(256) * 1024 * 1024);
    ZGCacheManager(const ZGCacheManager &) = delete;
    ZGCacheManager &operator=(const ZGCacheManager &) = delete;

    // The picture of the file at path, loaded on a miss; null when the file cannot
    // be read (nothing is stored then, so the next request tries again).
    QImage imageWithPath(const QString &path);
    void removeCacheWithPath(const QString &path);
    void clearCache();

private:
    std::mutex m_mutex;
    // Cost in KiB of decoded pixels.
    QCache<QString, QImage> m_imageCache;
};
