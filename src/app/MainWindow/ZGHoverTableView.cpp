/*
 * A list view for the overlays panel that paints its rows through the row delegate. It fills the
 * viewport with the background color and draws separators below the last row so the empty area
 * looks like more rows. Delete and Backspace become deleteKeyDown.
 */
#include "ZGHoverTableView.h"

#include "MainWindow/ZGObjectTableRowView.h"
#include "MainWindow/ZGOverlayTableModel.h"

#include <QKeyEvent>
#include <QPainter>

ZGHoverTableView::ZGHoverTableView(QWidget *parent)
    : QListView(parent)
{
    setItemDelegate(new ZGObjectTableRowView(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // The Base color is set so the view's own fill matches the color that paintEvent paints.
    QPalette colors = palette();
    colors.setColor(QPalette::Base, backgroundColor());
    setPalette(colors);
}

void ZGHoverTableView::drawSeparator(QPainter &painter, const QRect &row)
{
    painter.setPen(separatorColor());
    // The grey line lies on the row's last pixel line and the white one on the next, so
    // neighboring rows show a two-tone edge.
    painter.drawLine(row.left(), row.bottom(), row.right(), row.bottom());
    painter.setPen(Qt::white);
    painter.drawLine(row.left(), row.bottom() + 1, row.right(), row.bottom() + 1);
}

void ZGHoverTableView::keyPressEvent(QKeyEvent *event)
{
    // Every other key is ignored and goes to the parent. QListView's key handling, including
    // arrow-key navigation, never runs.
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)
        emit deleteKeyDown();
    else
        event->ignore();
}

void ZGHoverTableView::paintEvent(QPaintEvent *event)
{
    {
        // The painter lives in its own scope, so it ends before QListView paints the same
        // viewport; Qt allows only one active painter per device.
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), backgroundColor());
        // The area below the last row looks like more empty rows.
        const int rows = model() ? model()->rowCount() : 0;
        const int height = ZGOverlayTableModel::kRowHeight;
        // Drawing starts one row height past the last row's bottom, or at one row height when
        // there are no rows, and covers each whole row that fits. For example, with 30 px rows,
        // the last row ending at 60 and a 150 px viewport, filler rows start at 60, 90 and 120.
        int bottom = rows > 0 ? visualRect(model()->index(rows - 1, 0)).bottom() + 1 : 0;
        for (bottom += height; bottom - 1 <= viewport()->height(); bottom += height)
            drawSeparator(painter, QRect(0, bottom - height, viewport()->width(), height - 1));
    }
    QListView::paintEvent(event);
}
