#pragma once

#include <QStyledItemDelegate>

// Draws a row of the overlays list: light background with a separator, the blue
// selection gradient, the row's picture at the left, its title and below it the
// range description, white on a selected row and dark grey otherwise.
class ZGObjectTableRowView : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The row shortened by 1.5 at the top and at the bottom.
    static QRectF selectionRect(const QRect &row);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
