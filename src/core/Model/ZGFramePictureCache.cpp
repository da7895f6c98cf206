#include "ZGFramePictureCache.h"

namespace {

qsizetype kilobytesOf(const QImage &picture)
{
    return std::max<qsizetype>(1, (picture.sizeInBytes() + 1023) / 1024);
}

} // namespace

ZGFramePictureCache::ZGFramePictureCache(qint64 maxBytes)
{
    setMaxBytes(maxBytes);
}

qint64 ZGFramePictureCache::maxBytes() const
{
    return qint64(m_pictures.maxCost()) * 1024;
}

void ZGFramePictureCache::setMaxBytes(qint64 maxBytes)
{
    m_pictures.setMaxCost(qsizetype(std::max<qint64>(1, maxBytes / 1024)));
}

qint64 ZGFramePictureCache::bytes() const
{
    return qint64(m_pictures.totalCost()) * 1024;
}

std::optional<QImage> ZGFramePictureCache::find(const QString &key)
{
    if (const QImage *picture = m_pictures.object(key))
        return *picture;
    return std::nullopt;
}

void ZGFramePictureCache::insert(const QString &key, const QImage &picture)
{
    m_pictures.insert(key, new QImage(picture), kilobytesOf(picture));
}

void ZGFramePictureCache::remove(const QString &key)
{
    m_pictures.remove(key);
}

void ZGFramePictureCache::clear()
{
    m_pictures.clear();
}
