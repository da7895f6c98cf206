#pragma once

#include <QImage>
#include <QString>

class QPainter;
class QRectF;

// The tiled picture behind an image browser's cells. The tiles are fixed to the
// content's top-left corner, so they move with the cells when the view scrolls.
class ZGImageBrowserBackgroundLayer
{
public:
    // Reads the tile picture "listBackground.jpg" from the application's resources.
    ZGImageBrowserBackgroundLayer();
    // Reads the tile picture from a file (none when it cannot be read).
    explicit ZGImageBrowserBackgroundLayer(const QString &tilePath);

    const QImage &backgroundImage() const { return m_bkImage; }

    // Paints the tiles that fall in `visible` (content coordinates) into a painter
    // whose origin is the top-left corner of the visible area.
    void drawInContext(QPainter &painter, const QRectF &visible) const;

private:
    QImage m_bkImage;
};
