/*
 * Keeps decoded pictures in a QCache whose cost unit is the kilobyte, so byte limits become
 * kilobyte costs. The effective limit is the set maximum lowered by the smallest hold, and every
 * change to either recomputes it in applyLimit. QCache drops the pictures used longest ago when
 * the limit is lowered or an insert passes it.
 */
#include "ZGFramePictureCache.h"

#include <algorithm>

namespace {

qsizetype kilobytesOf(const QImage &picture)
{
    // Rounds up and never gives less than 1: a 1,500-byte picture costs 2, an empty one 1.
    return std::max<qsizetype>(1, (picture.sizeInBytes() + 1023) / 1024);
}

} // namespace

ZGFramePictureCache::ZGFramePictureCache(qint64 maxBytes)
{
    setMaxBytes(maxBytes);
}

qint64 ZGFramePictureCache::maxBytes() const
{
    return m_maxBytes;
}

void ZGFramePictureCache::setMaxBytes(qint64 maxBytes)
{
    // Rounded down to whole kilobytes and at least 1024: 5000 gives 4096, 100 gives 1024.
    m_maxBytes = std::max<qint64>(1024, maxBytes / 1024 * 1024);
    applyLimit();
}

void ZGFramePictureCache::addHold(qint64 maxBytes)
{
    m_holds.append(maxBytes);
    applyLimit();
}

void ZGFramePictureCache::removeHold(qint64 maxBytes)
{
    m_holds.removeOne(maxBytes);
    applyLimit();
}

void ZGFramePictureCache::applyLimit()
{
    qint64 limit = m_maxBytes;
    for (const qint64 hold : std::as_const(m_holds))
        limit = std::min(limit, hold);
    // At least a cost of 1, so a hold of 0 still leaves room for a 1 KB picture.
    m_pictures.setMaxCost(qsizetype(std::max<qint64>(1, limit / 1024)));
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
