/*
 * Holds one named canvas size whose orientation setSize derives from the size; it can then be
 * overridden, and sizeWithOrientation gives the view used for equality.
 */
#include "ZGSizeItem.h"

#include <algorithm>

ZGSizeItem::ZGSizeItem(const QString &name, const QSizeF &size, bool landscape)
    : m_name(name)
{
    setSize(size);
    m_isLandscape = landscape;
}

void ZGSizeItem::setSize(const QSizeF &size)
{
    m_size = size;
    m_isLandscape = size.width() >= size.height();
}

QSizeF ZGSizeItem::sizeWithOrientation() const
{
    const double longer = std::max(m_size.width(), m_size.height());
    const double shorter = std::min(m_size.width(), m_size.height());
    // Example: a stored 240 x 360 marked landscape reads as 360 x 240.
    return m_isLandscape ? QSizeF(longer, shorter) : QSizeF(shorter, longer);
}

bool ZGSizeItem::isEqualToItem(const ZGSizeItem &other) const
{
    const QSizeF mine = sizeWithOrientation();
    const QSizeF theirs = other.sizeWithOrientation();
    return m_name.toLower() == other.m_name.toLower() && mine.width() == theirs.width()
        && mine.height() == theirs.height();
}
