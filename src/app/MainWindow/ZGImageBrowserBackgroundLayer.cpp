/*
 * Holds one tile image, read from the application's resources or a given file. It paints the tile
 * repeated over a visible rectangle given in content coordinates, shifted so that the painter's
 * origin is the visible area's corner.
 */
#include "ZGImageBrowserBackgroundLayer.h"

#include "Platform/ZGImageReader.h"
#include "Platform/ZGResources.h"

#include <QPainter>
#include <QRectF>
#include <cmath>

ZGImageBrowserBackgroundLayer::ZGImageBrowserBackgroundLayer()
    : ZGImageBrowserBackgroundLayer(ZGResourcePath(QStringLiteral("listBackground.jpg")))
{
}

ZGImageBrowserBackgroundLayer::ZGImageBrowserBackgroundLayer(const QString &tilePath)
    : m_bkImage(tilePath.isEmpty() ? QImage() : ZGReadImageFile(tilePath))
{
}

void ZGImageBrowserBackgroundLayer::drawInContext(QPainter &painter, const QRectF &visible) const
{
    // The null check also keeps w and h from being zero in the divisions below.
    if (m_bkImage.isNull() || visible.isEmpty())
        return;
    const qreal w = m_bkImage.width();
    const qreal h = m_bkImage.height();
    // The first tile row and column that reach into the visible area.
    const qreal firstX = std::floor(visible.left() / w) * w;
    const qreal firstY = std::floor(visible.top() / h) * h;
    for (qreal y = firstY; y < visible.bottom(); y += h)
        for (qreal x = firstX; x < visible.right(); x += w)
            painter.drawImage(QPointF(x - visible.left(), y - visible.top()), m_bkImage);
}
