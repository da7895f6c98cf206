/*
 * Lays out a single row of equal cells that does not wrap, drawn by ZGImageBrowserCell, which
 * reads this view's m_look at each paint; the setters therefore only change m_look and then
 * repaint or lay out again. Painting puts the tiled background under the list's own drawing and
 * then, during an internal drag, an insertion bar at m_dropRow. Drag events accept either a drag
 * this view started, which goes to the model's dropMimeData at the row dropRowAt finds, or a file
 * drag from elsewhere, which is announced through filesDropped. Enter, leave and drop keep
 * m_dropRow and the view's drag state in step.
 */
#include "ZGImageBrowserView.h"


#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

ZGImageBrowserView::ZGImageBrowserView(QWidget *parent)
    : QListView(parent)
{
    // One row of equal cells that grows to the right.
    setViewMode(QListView::ListMode);
    setFlow(QListView::LeftToRight);
    setWrapping(false);
    setUniformItemSizes(true);
    setSpacing(kCellMargin);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The cell keeps a reference to m_look, so later changes to the look reach it without telling
    // the cell.
    setItemDelegate(new ZGImageBrowserCell(m_look, this));
    setDropIndicatorShown(false);
    setDefaultDropAction(Qt::CopyAction);
    // The height fits one cell, the margin above and below it, and the scroll bar; with the
    // default 118-pixel cell and a bar hinting 15 pixels this gives 118 + 10 + 15 = 143.
    setFixedHeight(m_look.cellSize.height() + 2 * kCellMargin + horizontalScrollBar()->sizeHint().height());
}

void ZGImageBrowserView::setCellSize(const QSize &size)
{
    m_look.cellSize = size;
    setFixedHeight(size.height() + 2 * kCellMargin + horizontalScrollBar()->sizeHint().height());
    // A delayed relayout places the cells again at the new size.
    scheduleDelayedItemsLayout();
}

void ZGImageBrowserView::setSelectionFillColor(const QColor &color)
{
    m_look.selectionFillColor = color;
    // Only a colour changes, so a repaint is enough and no relayout is needed.
    viewport()->update();
}

void ZGImageBrowserView::setSelectionStrokeColor(const QColor &color)
{
    m_look.selectionStrokeColor = color;
    viewport()->update();
}

void ZGImageBrowserView::setAcceptsFileDrops(bool accepts)
{
    m_acceptsFileDrops = accepts;
    // Drops stay accepted while either this view's own drags or file drops need them.
    setAcceptDrops(accepts || dragEnabled());
}

void ZGImageBrowserView::scrollIndexToVisible(qint64 index)
{
    // A negative or out-of-range index, or a missing model, does nothing; the qint64 is narrowed
    // to int only after the range check.
    if (model() && index >= 0 && index < model()->rowCount())
        scrollTo(model()->index(int(index), 0));
}

int ZGImageBrowserView::dropRowAt(const QPoint &pos) const
{
    const int count = model() ? model()->rowCount() : 0;
    // The first cell whose centre lies right of the point is the one the drop lands before: a
    // point left of the first centre gives 0, and one between the first and second centres gives
    // 1. With no model the count is 0, so the answer is 0.
    for (int row = 0; row < count; ++row)
        if (pos.x() < visualRect(model()->index(row, 0)).center().x())
            return row;
    return count;
}

void ZGImageBrowserView::paintEvent(QPaintEvent *event)
{
    {
        // The background painter lives in its own scope so it is gone before QListView::paintEvent
        // opens one on the viewport; the rectangle is the visible area in content coordinates,
        // shifted by the scroll offsets.
        QPainter painter(viewport());
        m_background.drawInContext(painter, QRectF(QPointF(horizontalOffset(), verticalOffset()),
                                                   QSizeF(viewport()->size())));
    }
    QListView::paintEvent(event);
    // m_dropRow is -1 unless an internal drag is over the view, so the bar shows only then.
    if (m_dropRow < 0 || !model())
        return;
    // The insertion mark between two cells.
    const int count = model()->rowCount();
    int x = kCellMargin;
    if (count > 0) {
        // The bar sits in the gap left of the target cell; after the last cell it sits past that
        // cell's right edge, where the + 1 is needed because QRect::right is left + width - 1.
        // With no cells it stays at the left margin.
        x = m_dropRow < count ? visualRect(model()->index(m_dropRow, 0)).left() - kCellMargin
                              : visualRect(model()->index(count - 1, 0)).right() + kCellMargin + 1;
    }
    QPainter painter(viewport());
    // The bar is 3 pixels wide, centred on x, and as tall as a cell below the top margin.
    painter.fillRect(QRect(x - 1, kCellMargin, 3, m_look.cellSize.height()), m_look.selectionStrokeColor);
}

void ZGImageBrowserView::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    // Purely horizontal or mixed deltas, zero vertical turns and a row that may not scroll all
    // keep the default handling.
    if (horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff || delta.x() != 0 || delta.y() == 0) {
        QListView::wheelEvent(event);
        return;
    }
    // Every wheel event moves the row by exactly one cell.
    QScrollBar *bar = horizontalScrollBar();
    // The step is one pitch whatever the size of the delta, e.g. 130 + 10 = 140 pixels for the
    // default cell; the scroll bar clamps the value to its range.
    bar->setValue(bar->value() + (delta.y() > 0 ? cellPitch() : -cellPitch()));
    event->accept();
}

bool ZGImageBrowserView::isOwnDrag(const QDropEvent *event) const
{
    // Only a drag this view started counts, and only while drags are enabled and a model can take
    // the drop.
    return event->source() == this && dragEnabled() && model();
}

bool ZGImageBrowserView::isFileDrag(const QDropEvent *event) const
{
    // A drag from this view is never a file drag, so the two kinds never overlap.
    return m_acceptsFileDrops && event->source() != this && event->mimeData()->hasUrls();
}

void ZGImageBrowserView::setDropRow(int row)
{
    // A repeated row skips the repaint that every drag move would otherwise cause.
    if (m_dropRow == row)
        return;
    m_dropRow = row;
    viewport()->update();
}

void ZGImageBrowserView::dragEnterEvent(QDragEnterEvent *event)
{
    // Enter uses the move test; accepting puts the view in DraggingState, which leave and drop
    // reset.
    dragMoveEvent(event);
    if (event->isAccepted())
        setState(QAbstractItemView::DraggingState);
}

void ZGImageBrowserView::dragMoveEvent(QDragMoveEvent *event)
{
    if (!isOwnDrag(event) && !isFileDrag(event)) {
        event->ignore();
        return;
    }
    // Copy, never move: a file manager must not take the user's photo away.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // Only an internal drag shows the insertion bar; a file drop has no place in the row.
    setDropRow(isOwnDrag(event) ? dropRowAt(event->position().toPoint()) : -1);
    if (hasAutoScroll())
        startAutoScroll();
}

void ZGImageBrowserView::dragLeaveEvent(QDragLeaveEvent *event)
{
    stopAutoScroll();
    setState(QAbstractItemView::NoState);
    setDropRow(-1);
    event->accept();
}

void ZGImageBrowserView::dropEvent(QDropEvent *event)
{
    stopAutoScroll();
    setState(QAbstractItemView::NoState);
    setDropRow(-1);
    if (isOwnDrag(event)) {
        // The model gets MoveAction, column 0 and the root parent, with the row the drop lands
        // before.
        model()->dropMimeData(event->mimeData(), Qt::MoveAction, dropRowAt(event->position().toPoint()), 0, {});
    } else if (isFileDrag(event)) {
        emit filesDropped(event->mimeData()->urls());
    } else {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

QItemSelectionModel::SelectionFlags ZGImageBrowserView::selectionCommand(const QModelIndex &index,
                                                                         const QEvent *event) const
{
    // When an empty selection is not allowed, a click on empty space keeps the current selection.
    if (!index.isValid() && !m_allowsEmptySelection)
        return QItemSelectionModel::NoUpdate;
    return QListView::selectionCommand(index, event);
}

void ZGImageBrowserView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QListView::selectionChanged(selected, deselected);
    // The selection frame reaches beyond its cell.
    viewport()->update();
}
