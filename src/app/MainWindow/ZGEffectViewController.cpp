/*
 * Connects the effects panel to a ZGFilterManager. Grid selections and slider moves are written
 * into the manager, and the manager's filterIndexChanged signal is shown back in the grid.
 * m_followingManager marks the stretches where the controls are being set by code. While it is
 * set, the selection and slider handlers write nothing, which breaks the grid-to-manager-to-grid
 * loop. The constructor ends with resetUI, so a new panel puts the sliders at neutral, resets the
 * manager's filter and selects the matching grid item.
 */
#include "ZGEffectViewController.h"

#include "ui_EffectView.h"

#include "Effects/ZGFilterManager.h"
#include "MainWindow/ZGEffectListModel.h"
#include "Platform/ZGImageReader.h"
#include "Platform/ZGResources.h"
#include "Platform/ZGStrings.h"

#include <utility>

namespace {

struct AdjustmentName
{
    ZGAdjustment adjustment;
    const char *key;
};
// Each adjustment is paired with its label's string key. The order must match the label array in
// the constructor, which indexes both by position.
constexpr AdjustmentName kAdjustments[] = {{ZGAdjustment::Exposure, "EffectExposure"},
                                           {ZGAdjustment::Saturation, "EffectSaturation"},
                                           {ZGAdjustment::Brightness, "EffectBrightness"},
                                           {ZGAdjustment::Hue, "EffectHue"},
                                           {ZGAdjustment::Contrast, "EffectContrast"}};

QImage sampleImage()
{
    const QString path = ZGResourcePath(QStringLiteral("FilterImage.png"));
    // A missing resource gives a null image, so the grid has no thumbnails.
    return path.isEmpty() ? QImage() : ZGReadImageFile(path);
}

} // namespace

ZGEffectViewController::ZGEffectViewController(QWidget *parent)
    : ZGEffectViewController(ZGFilterManager::filterManager(), sampleImage(), parent)
{
}

ZGEffectViewController::ZGEffectViewController(ZGFilterManager &manager, const QImage &sample, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::EffectView>())
    , m_manager(manager)
    , m_sample(sample)
{
    ui->setupUi(this);
    setAutoFillBackground(true);
    QLabel *const labels[] = {ui->lbExposure, ui->lbSaturation, ui->lbBrightness, ui->lbHue, ui->lbContrast};
    ui->btReset->setText(ZGLocalizedString("EffectReset"));
    ui->btReset->setToolTip(ZGLocalizedString("EffectResetTip"));
    // The bound 5 must match the entries of kAdjustments and of labels, so a new adjustment needs
    // all three changed.
    for (int i = 0; i < 5; ++i) {
        const ZGAdjustment adjustment = kAdjustments[i].adjustment;
        const QString name = ZGLocalizedString(kAdjustments[i].key);
        labels[i]->setText(name);
        QSlider *s = slider(adjustment);
        const ZGSliderRange range = ZGAdjustmentSliderRange(adjustment);
        s->setRange(range.minimum, range.maximum);
        // The page step is a tenth of the range, rounded down. For example, a range of -100 to 100
        // gives 20.
        s->setPageStep((range.maximum - range.minimum) / 10);
        s->setFocusPolicy(Qt::StrongFocus);
        s->setToolTip(name);
        s->setAccessibleName(name);
        // Each slider's lambda captures its own adjustment, so one handler serves all five
        // sliders.
        connect(s, &QSlider::valueChanged, this, [this, adjustment](int value) { adjustmentChanged(adjustment, value); });
    }
    connect(ui->btReset, &QPushButton::clicked, this, &ZGEffectViewController::resetUI);
    initFilterList();
    // This connection is made after initFilterList so that m_items exists when filterIndexChanged
    // uses it.
    connect(&m_manager, &ZGFilterManager::filterIndexChanged, this, &ZGEffectViewController::filterIndexChanged);
    resetUI();
}

ZGEffectViewController::~ZGEffectViewController() = default;

QListView *ZGEffectViewController::ibvFilter() const
{
    return ui->ibvFilter;
}

// Contrast, and any value that is not one of the named cases, gives slContrast.
QSlider *ZGEffectViewController::slider(ZGAdjustment adjustment) const
{
    switch (adjustment) {
    case ZGAdjustment::Exposure:
        return ui->slExposure;
    case ZGAdjustment::Saturation:
        return ui->slSaturation;
    case ZGAdjustment::Brightness:
        return ui->slBrightness;
    case ZGAdjustment::Hue:
        return ui->slHue;
    case ZGAdjustment::Contrast:
        break;
    }
    return ui->slContrast;
}

void ZGEffectViewController::initFilterList()
{
    // The size hint is 108 by 92 and the grid cell (below) is 112 by 96 around a 100 by 70 icon,
    // which leaves room for the title under the picture.
    m_items = new ZGEffectListModel(m_manager, m_sample, QSize(kCellWidth + 8, kCellHeight + 22), this);
    QListView *grid = ui->ibvFilter;
    grid->setModel(m_items);
    grid->setViewMode(QListView::IconMode);
    grid->setMovement(QListView::Static);
    grid->setResizeMode(QListView::Adjust);
    grid->setUniformItemSizes(true);
    grid->setWrapping(true);
    grid->setSpacing(2);
    grid->setGridSize(QSize(kCellWidth + 12, kCellHeight + 26));
    grid->setIconSize(QSize(kCellWidth, kCellHeight));
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setDragEnabled(false);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setTextElideMode(Qt::ElideRight);
    grid->setToolTip(ZGLocalizedString("EffectGridTip"));
    grid->setAccessibleName(ZGLocalizedString("EffectGridTip"));
    QFont titleFont = grid->font();
    titleFont.setPointSize(9);
    grid->setFont(titleFont);
    // The selection model exists only once setModel has run, so this connection must come after
    // it.
    connect(grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ZGEffectViewController::imageBrowserSelectionDidChange);
}

void ZGEffectViewController::imageBrowserSelectionDidChange()
{
    const QModelIndexList selected = ui->ibvFilter->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        // The grid always keeps one item: an emptied selection goes back to "Original".
        if (!m_followingManager)
            ui->ibvFilter->setCurrentIndex(m_items->index(0, 0));
        return;
    }
    const int row = selected.constFirst().row();
    if (!m_followingManager)
        m_manager.setFilterIndex(row <= 0 ? ZGFilterManager::kNoFilter : row - 1);
}

void ZGEffectViewController::filterIndexChanged(qint64 index)
{
    // A choice made elsewhere (a reset, the project emptied) shows in the grid.
    const int row = index >= 0 && index < m_manager.filterCount() ? int(index) + 1 : 0;
    // The previous value of the flag is saved and restored, so a nested call does not clear a flag
    // set by its caller.
    const bool wasFollowing = std::exchange(m_followingManager, true);
    // ClearAndSelect fires selectionChanged, and the handler sees the flag set and writes nothing
    // back.
    ui->ibvFilter->selectionModel()->setCurrentIndex(m_items->index(row, 0), QItemSelectionModel::ClearAndSelect);
    m_followingManager = wasFollowing;
}

void ZGEffectViewController::adjustmentChanged(ZGAdjustment adjustment, int position)
{
    if (!m_followingManager)
        ZGApplyAdjustment(m_manager, adjustment, float(position));
}

void ZGEffectViewController::resetAdjustment()
{
    {
        // While the flag is set, the sliders' valueChanged signals apply nothing, so the manager
        // gets one resetFilter instead of five separate adjustments.
        const bool wasFollowing = std::exchange(m_followingManager, true);
        for (const AdjustmentName &entry : kAdjustments)
            slider(entry.adjustment)->setValue(ZGNeutralSliderPosition(entry.adjustment));
        m_followingManager = wasFollowing;
    }
    m_manager.resetFilter();
}

void ZGEffectViewController::resetUI()
{
    // The manager is reset first, and the grid then shows whatever index the manager holds
    // afterwards.
    resetAdjustment();
    filterIndexChanged(m_manager.filterIndex());
}
