/*
 * Builds the file-size part of the GIF settings: an inter-frame checkbox, a lossy slider, a
 * size-limit checkbox with an editable preset list, and a label for the estimated output size.
 * Each control writes its value to both the user defaults and the project. Any change to the
 * project's settings or frames, the effects or the overlays restarts a 400 ms single-shot timer.
 * When it fires, a project snapshot is taken on this thread and sized on a one-thread,
 * low-priority pool, and the result is shown when the future finishes. Only one estimate runs at a
 * time; a request made while one runs is remembered and started after it.
 */
#include "ZGGifSizeOptionsView.h"

#include "Effects/ZGFilterManager.h"
#include "Export/ZGFileSizeText.h"
#include "Export/ZGGifWriter.h"
#include "Model/ZGDataManager.h"
#include "Overlays/ZGOverlayManager.h"
#include "Platform/ZGPreferences.h"
#include "Platform/ZGStrings.h"
#include "Platform/ZGUserDefaults.h"
#include "Utility/ZGHandOver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {

// Upload limits of the services users post GIFs to most.
constexpr qint64 serviceLimit = 10'000'000;
// Every name becomes an entry labeled with serviceLimit, all holding the same byte value. findData
// on that value therefore finds the first of them.
const char *const services[] = {"Discord", "GitHub", "Tumblr"};

} // namespace

ZGGifSizeOptionsView::ZGGifSizeOptionsView(ZGDataManager &data, ZGUserDefaults &defaults, QWidget *parent)
    : QWidget(parent)
    , m_data(data)
    , m_defaults(defaults)
    , m_cbInterframe(new QCheckBox(ZGLocalizedString("SettingsInterframe"), this))
    , m_lbLossy(new QLabel(this))
    , m_slLossy(new QSlider(Qt::Horizontal, this))
    , m_cbLimit(new QCheckBox(ZGLocalizedString("SettingsLimitSize"), this))
    , m_pubLimit(new QComboBox(this))
    , m_lbEstimate(new QLabel(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_cbInterframe);
    auto *lossyRow = new QHBoxLayout;
    lossyRow->addWidget(m_lbLossy);
    lossyRow->addWidget(m_slLossy, 1);
    layout->addLayout(lossyRow);
    auto *limitRow = new QHBoxLayout;
    limitRow->addWidget(m_cbLimit);
    limitRow->addWidget(m_pubLimit, 1);
    layout->addLayout(limitRow);
    layout->addWidget(m_lbEstimate);

    m_cbInterframe->setObjectName(QStringLiteral("cbInterframe"));
    m_slLossy->setObjectName(QStringLiteral("slLossy"));
    m_cbLimit->setObjectName(QStringLiteral("cbLimit"));
    m_pubLimit->setObjectName(QStringLiteral("pubLimit"));
    m_lbEstimate->setObjectName(QStringLiteral("lbEstimate"));
    m_cbInterframe->setToolTip(ZGLocalizedString("SettingsInterframeTip"));
    m_slLossy->setRange(0, 100);
    m_slLossy->setPageStep(10);
    m_slLossy->setToolTip(ZGLocalizedString("SettingsLossyTip"));
    m_pubLimit->setEditable(true);
    m_pubLimit->setInsertPolicy(QComboBox::NoInsert);
    m_pubLimit->setToolTip(ZGLocalizedString("SettingsLimitSizeTip"));
    m_lbEstimate->setAccessibleName(ZGLocalizedString("SettingsEstimate"));

    // The controls are set from the project before their signals are connected, so these calls
    // write nothing back. lossyMoved is called directly only to fill the label; it returns early
    // because the level equals the project's.
    m_cbInterframe->setChecked(m_data.interframe());
    m_slLossy->setValue(m_data.lossy());
    lossyMoved(m_data.lossy());
    fillPresets();
    m_cbLimit->setChecked(m_data.maxFileSize() > 0);
    refreshEnabled();

    connect(m_cbInterframe, &QCheckBox::toggled, this, [this](bool on) {
        m_defaults.setBool(on, kGIFInterframe);
        m_data.setInterframe(on);
    });
    connect(m_slLossy, &QSlider::valueChanged, this, &ZGGifSizeOptionsView::lossyMoved);
    connect(m_cbLimit, &QCheckBox::toggled, this, &ZGGifSizeOptionsView::limitChosen);
    // The checkbox, a picked preset and committed typed text all lead to limitChosen. It reads the
    // controls' current state rather than any signal argument.
    connect(m_pubLimit, &QComboBox::activated, this, &ZGGifSizeOptionsView::limitChosen);
    connect(m_pubLimit->lineEdit(), &QLineEdit::editingFinished, this, &ZGGifSizeOptionsView::limitChosen);

    m_estimatePool.setMaxThreadCount(1);
    m_estimatePool.setThreadPriority(QThread::LowPriority);
    m_estimateDelay.setSingleShot(true);
    m_estimateDelay.setInterval(400);
    connect(&m_estimateDelay, &QTimer::timeout, this, &ZGGifSizeOptionsView::startEstimate);
    connect(&m_estimate, &QFutureWatcher<qint64>::finished, this, &ZGGifSizeOptionsView::showEstimate);
    // A settings change can switch the optimized path, which enables or disables the inter-frame
    // and lossy controls. refreshEnabled therefore runs before the estimate is scheduled.
    connect(&m_data, &ZGDataManager::settingsChanged, this, [this] {
        refreshEnabled();
        scheduleEstimate();
    });
    connect(&m_data, &ZGDataManager::framesChanged, this, &ZGGifSizeOptionsView::scheduleEstimate);
    connect(&ZGFilterManager::filterManager(), &ZGFilterManager::effectChanged, this,
            &ZGGifSizeOptionsView::scheduleEstimate);
    const ZGOverlayManager &overlays = ZGOverlayManager::overlayManager();
    connect(&overlays, &ZGOverlayManager::overlaysChanged, this, &ZGGifSizeOptionsView::scheduleEstimate);
    connect(&overlays, &ZGOverlayManager::overlayChanged, this, &ZGGifSizeOptionsView::scheduleEstimate);
    scheduleEstimate();
}

ZGGifSizeOptionsView::~ZGGifSizeOptionsView()
{
    // The timer is stopped first so no new estimate can start. The running one is then awaited, so
    // none is left going when the watcher and pool are destroyed.
    m_estimateDelay.stop();
    m_estimate.waitForFinished();
}

// A preset's stored bytes count only while the edit text still matches the selected entry's label.
// Once the user has typed something else, the text is parsed instead, and text that does not parse
// gives 0.
qint64 ZGGifSizeOptionsView::chosenLimit() const
{
    if (!m_cbLimit->isChecked())
        return 0;
    const QVariant bytes = m_pubLimit->currentData();
    if (bytes.isValid() && m_pubLimit->currentText() == m_pubLimit->itemText(m_pubLimit->currentIndex()))
        return bytes.toLongLong();
    return ZGParseFileSize(m_pubLimit->currentText()).value_or(0);
}

QString ZGGifSizeOptionsView::estimateText() const
{
    return m_lbEstimate->text();
}

// The list is rebuilt from scratch: the fixed services first, then the user's saved sizes, then
// the entry matching the project's limit is selected. With no limit, or a limit not in the list
// (findData gives -1), the first entry is selected.
void ZGGifSizeOptionsView::fillPresets()
{
    m_pubLimit->clear();
    for (const char *service : services)
        m_pubLimit->addItem(QStringLiteral("%1 (%2)").arg(QLatin1String(service), ZGFormatFileSize(serviceLimit)),
                            serviceLimit);
    const QVariantList own = m_defaults.objectForKey(kGIFFileSizePresets).toList();
    for (const QVariant &bytes : own)
        m_pubLimit->addItem(ZGFormatFileSize(bytes.toLongLong()), bytes.toLongLong());
    const qint64 limit = m_data.maxFileSize();
    const int at = limit > 0 ? m_pubLimit->findData(limit) : 0;
    m_pubLimit->setCurrentIndex(std::max(at, 0));
}

// Checked but unusable text gives 0 and refills the list, which drops the typed text, reselects
// the project's limit and stores nothing. A new size is appended to the saved presets, and the
// project's limit is set before fillPresets so the rebuild selects the new entry. Unchecked gives
// 0, which is stored as no limit.
void ZGGifSizeOptionsView::limitChosen()
{
    const qint64 limit = chosenLimit();
    if (m_cbLimit->isChecked() && limit <= 0) {
        // Not a size: back to the entry chosen before.
        fillPresets();
        return;
    }
    if (limit > 0 && m_pubLimit->findData(limit) < 0) {
        // A size typed by the user joins their own presets.
        QVariantList own = m_defaults.objectForKey(kGIFFileSizePresets).toList();
        own.append(limit);
        m_defaults.setObject(own, kGIFFileSizePresets);
        m_data.setMaxFileSize(limit);
        fillPresets();
    }
    m_defaults.setInteger(limit, kGIFMaxFileSize);
    m_data.setMaxFileSize(limit);
    refreshEnabled();
}

// The label always follows the slider. The defaults and the project are written only when the
// level differs from the project's, which also keeps the constructor's call from writing.
void ZGGifSizeOptionsView::lossyMoved(int level)
{
    m_lbLossy->setText(ZGLocalizedString("SettingsLossy").arg(level));
    if (level == m_data.lossy())
        return;
    m_defaults.setInteger(level, kGIFLossy);
    m_data.setLossy(level);
}

void ZGGifSizeOptionsView::refreshEnabled()
{
    // Inter-frame storage and lossy compression belong to the plain path.
    const bool plain = !m_data.optimized();
    m_cbInterframe->setEnabled(plain);
    m_slLossy->setEnabled(plain);
    m_lbLossy->setEnabled(plain);
    // The preset list can be used only while the limit checkbox is on.
    m_pubLimit->setEnabled(m_cbLimit->isChecked());
}

void ZGGifSizeOptionsView::scheduleEstimate()
{
    // Restarting the single-shot timer on each call pushes the estimate back. A burst of changes
    // thus yields one estimate 400 ms after the last change.
    m_estimateDelay.start();
}

void ZGGifSizeOptionsView::startEstimate()
{
    // When an estimate is still running, only a flag is set, and showEstimate starts a new one
    // once the current one ends. At most one runs, yet the latest settings are still estimated.
    if (m_estimate.isRunning()) {
        m_estimateAgain = true;
        return;
    }
    if (m_data.photoCount() == 0) {
        m_lbEstimate->clear();
        return;
    }
    m_lbEstimate->setText(ZGLocalizedString("SettingsEstimating"));
    // The snapshot holds drawing copies of the overlays: editing them meanwhile
    // touches nothing the estimate reads.
    const ZGGifProject project = ZGGifProject::fromProject(m_data, ZGFilterManager::filterManager(),
                                                           ZGOverlayManager::overlayManager());
    // The lambda captures the snapshot by value, so it outlives this function.
    m_estimate.setFuture(QtConcurrent::run(&m_estimatePool, ZGHandOver([project] { return ZGEstimateGifSize(project); })));
}

void ZGGifSizeOptionsView::showEstimate()
{
    // A queued rerun discards this result, since the settings changed while it ran, and starts a
    // new estimate.
    if (std::exchange(m_estimateAgain, false)) {
        startEstimate();
        return;
    }
    const qint64 bytes = m_estimate.result();
    // A size above 0 is shown, while 0 or less clears the label; estimateShown still carries the
    // raw value.
    m_lbEstimate->setText(bytes > 0 ? ZGLocalizedString("SettingsEstimate").arg(ZGFormatFileSize(bytes)) : QString());
    emit estimateShown(bytes);
}
