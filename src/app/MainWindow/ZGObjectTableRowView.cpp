/*
 * Paints each overlays row itself. It draws the hover table view's background and separator, then
 * a selection or hover band inset by selectionRect. Next comes the decoration picture fitted into
 * a square at the left, then a bold title and a smaller description to its right. The model
 * supplies the picture, the title and the DescriptionRole text. sizeHint fixes the row height at
 * the model's kRowHeight.
 */
#include "ZGObjectTableRowView.h"

#include "MainWindow/ZGHoverTableView.h"
#include "MainWindow/ZGOverlayTableModel.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

QRectF ZGObjectTableRowView::selectionRect(const QRect &row)
{
    return QRectF(row).adjusted(0, 1.5, 0, -1.5);
}

void ZGObjectTableRowView::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    painter->save();
    const QRect row = option.rect;
    painter->fillRect(row, ZGHoverTableView::backgroundColor());
    ZGHoverTableView::drawSeparator(*painter, row);
    // A selected row gets the blue gradient, running top to bottom inside the inset band. Hover
    // only tints rows that are not selected.
    const bool selected = option.state & QStyle::State_Selected;
    if (selected) {
        const QRectF band = selectionRect(row);
        QLinearGradient gradient(band.topLeft(), band.bottomLeft());
        gradient.setColorAt(0, QColor(25, 156, 214));
        gradient.setColorAt(1, QColor(1, 145, 225));
        painter->fillRect(band, gradient);
    } else if (option.state & QStyle::State_MouseOver) {
        painter->fillRect(selectionRect(row), QColor(210, 218, 228));
    }

    // Example: a 50-high row gives a 40 by 40 square at 6,5 from the row's corner, leaving 5 above
    // and below.
    const int pictureSide = row.height() - 10;
    const QRect pictureBox(row.left() + 6, row.top() + 5, pictureSide, pictureSide);
    const QPixmap picture = index.data(Qt::DecorationRole).value<QPixmap>();
    if (!picture.isNull()) {
        // The picture keeps its aspect ratio and is centred in the square, so a wide image leaves
        // empty bands above and below.
        const QSize size = picture.size().scaled(pictureBox.size(), Qt::KeepAspectRatio);
        QRect target(QPoint(), size);
        target.moveCenter(pictureBox.center());
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawPixmap(target, picture);
    }

    const QColor textColor = selected ? QColor(Qt::white) : QColor::fromRgbF(0.2f, 0.2f, 0.2f);
    painter->setPen(textColor);
    // The text box starts 8 past the picture and ends a few pixels short of the row's right edge.
    // The title is bottom-aligned in its upper half; the description is top-aligned in the lower
    // half, 2 lower.
    const QRect textBox(pictureBox.right() + 8, row.top() + 5, row.right() - pictureBox.right() - 14, row.height() - 10);
    QFont titleFont = option.font;
    titleFont.setBold(true);
    painter->setFont(titleFont);
    // simplified turns line breaks and runs of spaces into single spaces, so a multi-line text
    // still shows as one elided title line.
    const QString title = index.data(Qt::DisplayRole).toString().simplified();
    const QFontMetrics titleMetrics(titleFont);
    painter->drawText(textBox.adjusted(0, 0, 0, -textBox.height() / 2), Qt::AlignLeft | Qt::AlignBottom,
                      titleMetrics.elidedText(title, Qt::ElideRight, textBox.width()));
    QFont descriptionFont = option.font;
    descriptionFont.setPointSizeF(descriptionFont.pointSizeF() * 0.85);
    painter->setFont(descriptionFont);
    painter->drawText(textBox.adjusted(0, textBox.height() / 2 + 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                      index.data(ZGOverlayTableModel::DescriptionRole).toString());
    painter->restore();
}

QSize ZGObjectTableRowView::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The width of 200 is used only while the option carries no width yet.
    return QSize(option.rect.width() > 0 ? option.rect.width() : 200, ZGOverlayTableModel::kRowHeight);
}
