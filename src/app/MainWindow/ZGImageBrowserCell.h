#pragma once

#include <QColor>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QStyledItemDelegate>

// How the cells of a browser look; the browser owns it and the cell reads it at
// each paint.
struct ZGImageBrowserCellLook
{
    QSize cellSize{130, 118};
    QColor selectionFillColor{12, 119, 211, 128};
    QColor selectionStrokeColor{12, 119, 211};
};

// Draws one cell of an image browser: the thumbnail fitted into the cell above a
// band for its title, the view's selection frame around a selected cell, and a
// placeholder while the thumbnail is being made.
//
// The geometry works on the cell's frame F in the view's coordinates (y grows
// downward); the title band is the bottom 15 pixels of F.
class ZGImageBrowserCell : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // Answered true while an item's thumbnail is being made.
    static constexpr int ThumbnailPendingRole = Qt::UserRole + 1;
    // True for a frame whose picture can no longer be made: the cell shows a mark.
    static constexpr int MissingRole = Qt::UserRole + 2;

    // look must outlive the cell.
    ZGImageBrowserCell(const ZGImageBrowserCellLook &look, QObject *parent);

    // F without the 15-pixel title band at its bottom.
    static QRectF imageContainerFrame(const QRectF &cell);
    // The picture's rectangle: its proportions, as large as fits the container
    // inset by 8, centred; x and y rounded down, width and height up. Empty for a
    // picture without size or a container without height.
    static QRectF imageFrame(const QRectF &cell, const QSizeF &pictureSize);
    // A title of the given size centred in the band, its bottom 4 above F's; a
    // title wider than F less 7 on each side is narrowed to that.
    static QRectF titleFrame(const QRectF &cell, const QSizeF &titleSize);
    // F grown by 5 on every side, ending 2 above F's bottom edge.
    static QRectF selectionFrame(const QRectF &cell);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const ZGImageBrowserCellLook &m_look;
};
