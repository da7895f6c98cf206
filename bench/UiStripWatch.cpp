/*
 * Reads the real frame strip from outside: which model rows lie across the viewport's middle line,
 * and how many of them have a decoration image. It also answers a pending modal message box by
 * clicking its default button. The benches call these from heartbeat hooks and wait conditions.
 */
#include "UiStripWatch.h"

#include "MainWindow/ZGFrameStrip.h"
#include "MainWindow/ZGFrameStripModel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

QList<int> ZGVisibleStripRows(const ZGFrameStrip &strip)
{
    QList<int> rows;
    const QRect viewport = strip.viewport()->rect();
    // Sampling every half cell pitch along the centre line cannot jump over a cell; consecutive
    // hits on the same cell are merged.
    for (int x = viewport.left() + 1; x < viewport.right(); x += strip.cellPitch() / 2) {
        const QModelIndex index = strip.indexAt(QPoint(x, viewport.center().y()));
        if (index.isValid() && (rows.isEmpty() || rows.back() != index.row()))
            rows.append(index.row());
    }
    return rows;
}

int ZGThumbnailsShown(const ZGFrameStrip &strip, const QList<int> &rows)
{
    int shown = 0;
    for (int row : rows)
        shown += strip.stripModel()->data(strip.stripModel()->index(row, 0), Qt::DecorationRole).isNull() ? 0 : 1;
    return shown;
}

bool ZGAnswerCapacityQuestion()
{
    if (auto *question = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
        if (QAbstractButton *go = question->defaultButton()) {
            go->click();
            return true;
        }
    return false;
}
