/*
 * Shows the sticker collection as a single-selection icon grid over a ZGStickerListModel and hosts
 * itself in a Qt::Popup frame that is made on the first showPopviewAtView and reused afterwards.
 * Selecting a cell marks the project changed and hides the popup after a short timer. The event
 * filter catches the popup's Hide event, whatever caused it, and popoverDidClose then reads the
 * selected row, clears the selection and emits stickerChosen with its path. The selection must
 * therefore still be there when the popup hides, which is why it is cleared only in
 * popoverDidClose.
 */
#include "ZGStickerViewController.h"

#include "ui_StickerView.h"

#include "Model/ZGProjectChanged.h"
#include "Overlays/ZGStickerListModel.h"
#include "Overlays/ZGStickers.h"
#include "Platform/ZGStrings.h"

#include <QEvent>
#include <QFrame>
#include <QScrollBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kColumns = 5;
constexpr int kRows = 4;
// Thumbnails are made for twice the cell so that they stay sharp on dense screens.
constexpr int kThumbnailPixels = 2 * ZGStickerViewController::kCellWidth;
constexpr int kCloseDelayMs = 100;

} // namespace

ZGStickerViewController::ZGStickerViewController(QWidget *parent, const QString &stickersFolder)
    : QWidget(parent)
    , ui(std::make_unique<Ui::StickerView>())
    , m_stickers(ZGStickerItems(stickersFolder.isEmpty() ? ZGStickersFolder() : stickersFolder))
    , m_model(new ZGStickerListModel(m_stickers, QSize(kCellWidth, kCellHeight), kThumbnailPixels, this))
{
    ui->setupUi(this);
    ui->btAddFromFile->setText(ZGLocalizedString("AddFromFile"));

    QListView *grid = ui->ibvStickers;
    grid->setModel(m_model);
    grid->setViewMode(QListView::IconMode);
    grid->setMovement(QListView::Static);
    grid->setResizeMode(QListView::Adjust);
    grid->setUniformItemSizes(true);
    grid->setSpacing(0);
    grid->setGridSize(QSize(kCellWidth, kCellHeight));
    // Icons are 8 smaller than the cell in each direction, 62 by 52, leaving a 4 margin on every
    // side.
    grid->setIconSize(QSize(kCellWidth - 8, kCellHeight - 8));
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setDragEnabled(false);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setFrameShape(QFrame::NoFrame);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int scrollBar = grid->verticalScrollBar()->sizeHint().width();
    // The scroll bar's width is added so that five columns still fit once it appears: with cells
    // of 70 by 60 the grid is at least 352 plus the scroll bar wide and 240 tall.
    grid->setMinimumSize(kColumns * kCellWidth + scrollBar + 2, kRows * kCellHeight);

    // The selection model exists only once setModel has run, so this connection has to follow it.
    connect(grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ZGStickerViewController::selectionDidChange);
    connect(ui->btAddFromFile, &QPushButton::clicked, this, &ZGStickerViewController::addFromFinder);
}

ZGStickerViewController::~ZGStickerViewController() = default;

QListView *ZGStickerViewController::ibvStickers() const
{
    return ui->ibvStickers;
}

QPushButton *ZGStickerViewController::btAddFromFile() const
{
    return ui->btAddFromFile;
}

void ZGStickerViewController::showPopviewAtView(QWidget *view)
{
    if (!m_popover) {
        // A popup closes by itself when the user clicks anywhere outside it.
        m_popover = new QFrame(view ? view->window() : nullptr, Qt::Popup);
        m_popover->setFrameShape(QFrame::StyledPanel);
        auto *layout = new QVBoxLayout(m_popover);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(this);
        // Kept hidden while it had no popover to live in.
        show();
        // The filter lets popoverDidClose run on every hide: an outside click, the close timer or
        // addFromFinder.
        m_popover->installEventFilter(this);
    }
    // Sized before placing, so the centring below uses the popup's real width.
    m_popover->adjustSize();
    QPoint place;
    QRect screen;
    if (view) {
        const QPoint below = view->mapToGlobal(QPoint(view->width() / 2, view->height()));
        // The popup is centred under the view's bottom edge: a view at global x 100 and 40 wide
        // gives 120, and a popup 360 wide starts at -60 before clamping.
        place = QPoint(below.x() - m_popover->width() / 2, below.y());
        if (QScreen *s = view->screen())
            screen = s->availableGeometry();
    }
    if (screen.isValid()) {
        // right() and bottom() are one less than the edge, hence the +1; the -60 above becomes the
        // screen's left edge. With no view or no screen the popup opens unclamped at the global
        // origin.
        place.setX(qBound(screen.left(), place.x(), screen.right() + 1 - m_popover->width()));
        place.setY(qBound(screen.top(), place.y(), screen.bottom() + 1 - m_popover->height()));
    }
    m_popover->move(place);
    m_popover->show();
    ui->ibvStickers->setFocus();
}

void ZGStickerViewController::addFromFinder()
{
    // Hiding goes through the event filter, so any selection still held is announced before the
    // file request.
    if (m_popover)
        m_popover->hide();
    emit addFromFileRequested();
}

bool ZGStickerViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_popover && event->type() == QEvent::Hide)
        popoverDidClose();
    return QWidget::eventFilter(watched, event);
}

void ZGStickerViewController::selectionDidChange()
{
    // clearSelection in popoverDidClose also signals here; the empty check stops that from
    // starting another timer or marking the project changed again.
    if (ui->ibvStickers->selectionModel()->selectedIndexes().isEmpty())
        return;
    // Tied to this object, so the timer does nothing if the controller is gone; the popup may also
    // have been hidden already by then.
    QTimer::singleShot(kCloseDelayMs, this, [this] {
        if (m_popover)
            m_popover->hide();
    });
    ZGSetProjectChanged(true);
}

void ZGStickerViewController::popoverDidClose()
{
    const QModelIndexList selected = ui->ibvStickers->selectionModel()->selectedIndexes();
    // Single selection, so the first index is the only one.
    const QString path = selected.isEmpty() ? QString() : m_model->pathAtRow(selected.constFirst().row());
    // Cleared so the next opening starts empty and closing it without a choice emits nothing.
    ui->ibvStickers->clearSelection();
    if (!path.isEmpty())
        emit stickerChosen(path);
}
