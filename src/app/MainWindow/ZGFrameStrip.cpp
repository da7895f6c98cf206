/*
 * Sets up a ZGImageBrowserView as the frame strip over a ZGFrameStripModel of the given project,
 * and passes the selection model's and the model's signals on as its own. The thumbnail pixel size
 * given to the model is worked out from the view's cell size once, at construction. Delete and
 * Backspace are handled here before the base view sees them.
 */
#include "ZGFrameStrip.h"

#include "ZGFrameStripModel.h"
#include "ZGImageBrowserCell.h"

#include <QKeyEvent>

namespace {
// Twice the largest picture a cell shows, so that thumbnails stay sharp on
// high-density screens.
int thumbnailPixelsFor(const QSize &cell)
{
    // The picture area is inset by 8 on every side, which makes each side 16 smaller, and the
    // result is twice its larger side.
    const QRectF picture = ZGImageBrowserCell::imageContainerFrame(QRectF(QPointF(), QSizeF(cell)))
                               .adjusted(8, 8, -8, -8);
    return 2 * int(qMax(picture.width(), picture.height()));
}
} // namespace

ZGFrameStrip::ZGFrameStrip(ZGDataManager &project, QWidget *parent)
    : ZGImageBrowserView(parent)
    , m_model(new ZGFrameStripModel(project, thumbnailPixelsFor(cellSize()), this))
{
    setObjectName(QStringLiteral("ibvList"));
    setSelectionFillColor(QColor::fromRgbF(1, 0.8f, 0, 0.2f));
    setSelectionStrokeColor(QColor::fromRgbF(1, 0.8f, 0, 1));
    // With empty selection disallowed, the strip keeps one frame selected while frames exist.
    setAllowsEmptySelection(false);
    setDragEnabled(true);
    setAcceptsFileDrops(true);
    setModel(m_model);
    // This connection follows setModel because setting a model replaces the selection model.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &ZGFrameStrip::selectionDidChange);
    connect(m_model, &ZGFrameStripModel::itemsMoved, this, &ZGFrameStrip::framesMoved);
}

void ZGFrameStrip::reload()
{
    m_model->reload();
}

std::optional<qint64> ZGFrameStrip::selectedIndex() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return std::nullopt;
    // The lowest selected row is chosen by scanning, since the order of selectedIndexes is not
    // relied on.
    int first = selected.front().row();
    for (const QModelIndex &index : selected)
        first = qMin(first, index.row());
    return first;
}

void ZGFrameStrip::selectIndex(qint64 index)
{
    // An index past rowCount, or a negative one, clears the selection and the current index.
    if (index < 0 || index >= m_model->rowCount()) {
        selectionModel()->clear();
        return;
    }
    const QModelIndex item = m_model->index(int(index), 0);
    selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
    scrollIndexToVisible(index);
}

void ZGFrameStrip::keyPressEvent(QKeyEvent *event)
{
    // The key event is accepted so the base view does not handle it too. All other keys go to the
    // base view.
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        emit removeRequested();
        event->accept();
        return;
    }
    ZGImageBrowserView::keyPressEvent(event);
}
