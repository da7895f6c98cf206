/*
 * Drives the overlays panel in both directions. User edits from the pop-ups, slider and buttons go
 * to the shown overlay or to the manager. The manager's signals (list changes, per-overlay
 * changes, selection) and the project's frame count flow back into the table and the controls.
 * m_selectingOverlay holds the overlay the controls show, and only updateUIWithOverlay assigns it.
 * m_updatingUI is raised around every change made by code, so slider moves and table selections
 * caused by code are not fed back as edits or as a new manager selection.
 */
#include "ZGOverlaysViewController.h"

#include "ui_OverlaysView.h"

#include "MainWindow/ZGHoverTableView.h"
#include "MainWindow/ZGOverlayTableModel.h"
#include "Model/ZGDataManager.h"
#include "Platform/ZGStrings.h"

#include <QStyle>
#include <algorithm>
#include <cmath>
#include <utility>

ZGOverlaysViewController::ZGOverlaysViewController(ZGOverlayManager &manager, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::OverlaysView>())
    , m_manager(manager)
    , m_model(new ZGOverlayTableModel(manager, this))
{
    ui->setupUi(this);
    setAutoFillBackground(true);
    ui->tvOverlays->setModel(m_model);
    const std::pair<QLabel *, const char *> labels[] = {
        {ui->lbStart, "OverlayStart"}, {ui->lbEnd, "OverlayEnd"}, {ui->lbOpacity, "OverlayOpacity"}};
    for (const auto &[label, key] : labels)
        label->setText(ZGLocalizedString(key));
    const std::pair<QWidget *, const char *> tips[] = {
        {ui->pubStart, "OverlayStartTip"}, {ui->pubEnd, "OverlayEndTip"}, {ui->slOpacity, "OverlayOpacityTip"},
        {ui->btUp, "OverlayUp"},           {ui->btDown, "OverlayDown"},   {ui->btDelete, "OverlayDelete"},
        {ui->tvOverlays, "OverlayList"}};
    for (const auto &[widget, key] : tips) {
        widget->setToolTip(ZGLocalizedString(key));
        widget->setAccessibleName(ZGLocalizedString(key));
    }
    ui->btUp->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    ui->btDown->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    ui->btDelete->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    ui->slOpacity->setFocusPolicy(Qt::StrongFocus);

    // Table selection changes from any source land in tableSelectionChanged. The m_updatingUI
    // check there decides whether they reach the manager.
    connect(ui->tvOverlays->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ZGOverlaysViewController::tableSelectionChanged);
    connect(ui->tvOverlays, &ZGHoverTableView::deleteKeyDown, this, &ZGOverlaysViewController::deleteAction);
    connect(ui->pubStart, &QComboBox::activated, this, &ZGOverlaysViewController::startChanged);
    connect(ui->pubEnd, &QComboBox::activated, this, &ZGOverlaysViewController::endChanged);
    // activated fires only on a user choice, so the pop-ups need no guard. valueChanged fires for
    // setValue as well, so the slider checks the flag.
    connect(ui->slOpacity, &QSlider::valueChanged, this, [this](int value) {
        if (!m_updatingUI)
            opacityChanged(value);
    });
    connect(ui->btUp, &QToolButton::clicked, this, &ZGOverlaysViewController::upAction);
    connect(ui->btDown, &QToolButton::clicked, this, &ZGOverlaysViewController::downAction);
    connect(ui->btDelete, &QToolButton::clicked, this, &ZGOverlaysViewController::deleteAction);

    connect(&m_manager, &ZGOverlayManager::overlaysChanged, this, &ZGOverlaysViewController::overlaysChanged);
    // overlayChanged has two receivers: the model redraws the row, and the lambda below refreshes
    // the controls only when the changed overlay is the one they show.
    connect(&m_manager, &ZGOverlayManager::overlayChanged, m_model, &ZGOverlayTableModel::refreshOverlay);
    connect(&m_manager, &ZGOverlayManager::selectionChanged, this, &ZGOverlaysViewController::selectOverlay);
    connect(&m_manager, &ZGOverlayManager::overlayChanged, this, [this](ZGOverlay *overlay) {
        if (overlay == m_selectingOverlay.get())
            updateUIWithOverlay(m_selectingOverlay);
    });
    ZGDataManager &project = ZGDataManager::dataManager();
    connect(&project, &ZGDataManager::frameCountChanged, this, &ZGOverlaysViewController::updateFrameCount);
    // The pop-ups are filled before the first selection, so updateUIWithOverlay finds items to
    // select.
    updateFrameCount(project.photoCount());
    selectOverlay(m_manager.selectedOverlay().get());
}

ZGOverlaysViewController::~ZGOverlaysViewController() = default;

ZGHoverTableView *ZGOverlaysViewController::tvOverlays() const
{
    return ui->tvOverlays;
}

void ZGOverlaysViewController::updateFrameCount(qint64 frameCount)
{
    // A negative count becomes 0, which empties both frame lists.
    m_frameCount = std::max<qint64>(frameCount, 0);
    const bool wasUpdating = std::exchange(m_updatingUI, true);
    // Only the numbers that came or went change: thousands of frames arrive in many
    // small steps, and rebuilding the lists at each would cost the UI thread dearly.
    if (ui->pubEnd->count() == 0) {
        // Built once: the end pop-up keeps a separator and the ∞ item as its last two entries, and
        // frame numbers are always inserted ahead of them.
        ui->pubEnd->insertSeparator(0);
        ui->pubEnd->addItem(ZGOverlayTableModel::endText(ZGOverlay::kEndless));
    }
    const int listed = ui->pubStart->count();
    const int wanted = int(m_frameCount);
    // Items are removed from the end down, so indices stay valid. Row r holds frame r+1 in both
    // lists, so the same index is removed from each.
    for (int row = listed - 1; row >= wanted; --row) {
        ui->pubStart->removeItem(row);
        ui->pubEnd->removeItem(row);
    }
    // Example: going from 3 to 5 frames appends 4 and 5 to the start list and inserts them at
    // index 3 of the end list, before the separator.
    if (wanted > listed) {
        QStringList numbers;
        for (int frame = listed + 1; frame <= wanted; ++frame)
            numbers << QString::number(frame);
        ui->pubStart->addItems(numbers);
        ui->pubEnd->insertItems(listed, numbers);
    }
    m_updatingUI = wasUpdating;
    // Removing items may have moved the pop-ups' current entries, so the controls are set again
    // from the shown overlay.
    updateUIWithOverlay(m_selectingOverlay);
}

void ZGOverlaysViewController::updateUIWithOverlay(std::shared_ptr<ZGOverlay> overlay)
{
    // Cleared first, so any edit handler that fires during the update finds no overlay to change.
    // It is set again at the end.
    m_selectingOverlay = nullptr;
    const bool wasUpdating = std::exchange(m_updatingUI, true);
    const bool given = overlay != nullptr;
    const qint64 index = given ? m_manager.indexOfOverlay(overlay.get()) : ZGOverlayManager::kNotFound;
    const bool listed = index != ZGOverlayManager::kNotFound;
    for (QWidget *control : std::initializer_list<QWidget *>{ui->pubStart, ui->pubEnd, ui->slOpacity, ui->btDelete})
        control->setEnabled(given);
    ui->btUp->setEnabled(listed && index > 0);
    // Up is disabled at the top of the stack (index 0) and down at the bottom. An overlay that is
    // not in the list gets neither.
    ui->btDown->setEnabled(listed && index < m_manager.overlayCount() - 1);
    if (given) {
        // A range beyond the frames shows as the last frame; the overlay keeps its own.
        ui->pubStart->setCurrentIndex(int(std::min(overlay->start(), m_frameCount) - 1));
        // The open end selects the last item, ∞.
        ui->pubEnd->setCurrentIndex(overlay->end() == ZGOverlay::kEndless
                                        ? ui->pubEnd->count() - 1
                                        : int(std::min(overlay->end(), m_frameCount) - 1));
        // A NaN or infinite opacity shows as 100. Other values are clamped to 0–1 and rounded,
        // e.g. 0.456 becomes 46.
        const double opacity = std::isfinite(overlay->opacity()) ? std::clamp(overlay->opacity(), 0.0, 1.0) : 1.0;
        ui->slOpacity->setValue(int(std::lround(opacity * 100)));
    }
    m_updatingUI = wasUpdating;
    m_selectingOverlay = std::move(overlay);
}

void ZGOverlaysViewController::selectOverlay(const ZGOverlay *overlay)
{
    const bool wasUpdating = std::exchange(m_updatingUI, true);
    // When the overlay is null or not listed, the row is -1 and the table selection is cleared.
    const int row = m_model->rowOfOverlay(overlay);
    if (row >= 0)
        ui->tvOverlays->setCurrentIndex(m_model->index(row, 0));
    else
        ui->tvOverlays->selectionModel()->clearSelection();
    // The guard keeps the table's own selection signal from sending this selection back to the
    // manager, where it came from.
    m_updatingUI = wasUpdating;
    // Selecting the row that already was selected changes nothing in the table.
    updateUIWithOverlay(m_model->overlayAtRow(row));
}

void ZGOverlaysViewController::tableSelectionChanged()
{
    const QModelIndexList rows = ui->tvOverlays->selectionModel()->selectedRows();
    // Only the first selected row counts.
    const std::shared_ptr<ZGOverlay> overlay = rows.isEmpty() ? nullptr : m_model->overlayAtRow(rows.first().row());
    updateUIWithOverlay(overlay);
    // The preview follows the list's selection.
    if (!m_updatingUI)
        m_manager.setSelectedOverlay(overlay);
}

void ZGOverlaysViewController::overlaysChanged()
{
    // The manager's selection is kept aside and selected again after the reset. The guard stops
    // any table selection signal during the reset from reaching the manager.
    const std::shared_ptr<ZGOverlay> selected = m_manager.selectedOverlay();
    const bool wasUpdating = std::exchange(m_updatingUI, true);
    m_model->reload();
    m_updatingUI = wasUpdating;
    selectOverlay(selected.get());
}

void ZGOverlaysViewController::startChanged(int item)
{
    if (!m_selectingOverlay || item < 0)
        return;
    ZGOverlay &overlay = *m_selectingOverlay;
    // Item i is frame i+1. A start past the end pulls the end along, e.g. start set to 7 with end
    // 4 sets the end to 7.
    overlay.setStart(item + 1);
    if (overlay.start() > overlay.end())
        overlay.setEnd(overlay.start());
}

void ZGOverlaysViewController::endChanged(int item)
{
    if (!m_selectingOverlay || item < 0)
        return;
    ZGOverlay &overlay = *m_selectingOverlay;
    // Items from the frame count on come after the frame numbers, and any of them means the open
    // end.
    if (item >= m_frameCount) {
        overlay.setEnd(ZGOverlay::kEndless);
        return;
    }
    overlay.setEnd(item + 1);
    // An end before the start pulls the start down to it.
    if (overlay.end() < overlay.start())
        overlay.setStart(overlay.end());
}

void ZGOverlaysViewController::opacityChanged(int percent)
{
    // The percent is divided by 100, e.g. 75 gives 0.75.
    if (m_selectingOverlay)
        m_selectingOverlay->setOpacity(float(percent) / 100.0f);
}

void ZGOverlaysViewController::upAction()
{
    moveSelected(&ZGOverlayManager::upOverlay);
}

void ZGOverlaysViewController::downAction()
{
    moveSelected(&ZGOverlayManager::downOverlay);
}

void ZGOverlaysViewController::moveSelected(void (ZGOverlayManager::*move)(const ZGOverlay *))
{
    // Taking a manager member function lets up and down share the null check. The local shared
    // pointer keeps the overlay alive during the call even if a handler replaces
    // m_selectingOverlay.
    if (const std::shared_ptr<ZGOverlay> overlay = m_selectingOverlay)
        (m_manager.*move)(overlay.get());
}

void ZGOverlaysViewController::deleteAction()
{
    // Removing the selected overlay clears the selection; the preview closes its editor.
    if (const std::shared_ptr<ZGOverlay> overlay = m_selectingOverlay)
        m_manager.removeOverlay(overlay.get());
}
