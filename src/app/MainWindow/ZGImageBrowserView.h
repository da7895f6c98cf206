#pragma once

#include "ZGImageBrowserBackgroundLayer.h"
#include "ZGImageBrowserCell.h"

#include <QColor>
#include <QList>
#include <QListView>
#include <QSize>
#include <QUrl>

// A scrolling row of thumbnail cells over a tiled background (the frame strip,
// and the effects and sticker grids). Its model answers the title for
// Qt::DisplayRole, the thumbnail (QImage) for Qt::DecorationRole once it is made,
// ThumbnailPendingRole while it is being made, and MissingRole for a frame whose
// picture can no longer be made.
//
// A vertical wheel turn scrolls the row sideways by one cell. When drags are
// enabled, a cell dropped on the row is handed to the model's dropMimeData with
// the row it lands before; files dragged in from elsewhere are announced with
// filesDropped when acceptsFileDrops is set.
class ZGImageBrowserView : public QListView
{
    Q_OBJECT

public:
    static constexpr int ThumbnailPendingRole = ZGImageBrowserCell::ThumbnailPendingRole;
    static constexpr int MissingRole = ZGImageBrowserCell::MissingRole;
    // Room around every cell for its selection frame.
    static constexpr int kCellMargin = 5;

    explicit ZGImageBrowserView(QWidget *parent = nullptr);

    QSize cellSize() const { return m_look.cellSize; }
    void setCellSize(const QSize &size);
    // Distance between the left edges of two neighbouring cells.
    int cellPitch() const { return m_look.cellSize.width() + 2 * kCellMargin; }

    QColor selectionFillColor() const { return m_look.selectionFillColor; }
    void setSelectionFillColor(const QColor &color);
    QColor selectionStrokeColor() const { return m_look.selectionStrokeColor; }
    void setSelectionStrokeColor(const QColor &color);

    bool allowsEmptySelection() const { return m_allowsEmptySelection; }
    void setAllowsEmptySelection(bool allows) { m_allowsEmptySelection = allows; }
    bool acceptsFileDrops() const { return m_acceptsFileDrops; }
    void setAcceptsFileDrops(bool accepts);

    void scrollIndexToVisible(qint64 index);
    // The row a drop at a viewport point lands before (the row count after the last cell).
    int dropRowAt(const QPoint &pos) const;

signals:
    void filesDropped(const QList<QUrl> &urls);

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    bool isOwnDrag(const QDropEvent *event) const;
    bool isFileDrag(const QDropEvent *event) const;
    void setDropRow(int row);

    ZGImageBrowserBackgroundLayer m_background;
    ZGImageBrowserCellLook m_look;
    bool m_allowsEmptySelection = true;
    bool m_acceptsFileDrops = false;
    int m_dropRow = -1;
};
