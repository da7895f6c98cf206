/*
 * Runs the settings panel: timing as a delay or as frames per second, frame order, canvas size
 * preset and orientation, fill mode and colour, and GIF optimization. Most user edits are written
 * both to the project data manager and to the user defaults, and then signalled through
 * settingsChanged. Canvas sizes go out through canvasSizeChanged instead. At startup awakeFromNib
 * reads the defaults and clamps damaged values. followProject keeps the controls in step when the
 * data manager changes elsewhere. Pop-up positions in the size list match the size manager's
 * indices, with separators between groups and a last entry that opens the custom sizes dialog.
 */
#include "ZGSettingsViewController.h"

#include "MainWindow/ZGGifSizeOptionsView.h"

#include "Controls/ZGAppearance.h"

#include "ui_SettingsView.h"

#include "Canvas/ZGCustomController.h"
#include "Canvas/ZGSizeManager.h"
#include "Controls/ZGNumericText.h"
#include "Model/ZGDataManager.h"
#include "Platform/ZGPreferences.h"
#include "Platform/ZGStrings.h"
#include "Platform/ZGUserDefaults.h"

#include <QButtonGroup>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

namespace {

// The delay in milliseconds is held to 20–10000 and the rate to 1–30 wherever either value is read
// or typed.
constexpr qint64 kDelayMinimum = 20;
constexpr qint64 kDelayMaximum = 10000;
constexpr qint64 kFPSMinimum = 1;
constexpr qint64 kFPSMaximum = 30;

QString delayText(qint64 milliseconds)
{
    // The number comes first and " ms " follows it. The typing handler depends on this order to
    // keep the caret inside the digits.
    return QStringLiteral("%1 ms ").arg(milliseconds);
}

QPalette panelPalette(QPalette palette)
{
    const QColor light(230, 230, 230);
    palette.setColor(QPalette::Window, QColor(58, 58, 58));
    palette.setColor(QPalette::WindowText, light);
    palette.setColor(QPalette::Base, QColor(44, 44, 44));
    palette.setColor(QPalette::Text, light);
    palette.setColor(QPalette::Button, QColor(70, 70, 70));
    palette.setColor(QPalette::ButtonText, light);
    palette.setColor(QPalette::Highlight, ZGAppearance::activeColor());
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(130, 130, 130));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(130, 130, 130));
    return palette;
}

} // namespace

// Uses the shared data manager, size manager and user defaults.
ZGSettingsViewController::ZGSettingsViewController(QWidget *parent)
    : ZGSettingsViewController(ZGDataManager::dataManager(), ZGSizeManager::sizeManager(),
                               ZGUserDefaults::standardUserDefaults(), parent)
{
}

ZGSettingsViewController::ZGSettingsViewController(ZGDataManager &data, ZGSizeManager &sizes,
                                                   ZGUserDefaults &defaults, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::SettingsView>())
    , m_data(data)
    , m_sizes(sizes)
    , m_defaults(defaults)
    , m_frameModeGroup(new QButtonGroup(this))
    , mSequence(new QButtonGroup(this))
    , mOrientation(new QButtonGroup(this))
{
    ui->setupUi(this);
    setPalette(panelPalette(palette()));
    setAutoFillBackground(true);
    // Button ids equal the enum numbers that the conversions read and that button(int(...)) looks
    // up: delay 0 and FPS 1; normal 0 and reverse 1; landscape 0 and portrait 1.
    m_frameModeGroup->addButton(ui->rbDelay, 0);
    m_frameModeGroup->addButton(ui->rbFPS, 1);
    mSequence->addButton(ui->rbNormal, 0);
    mSequence->addButton(ui->rbReverse, 1);
    mOrientation->addButton(ui->rbLandscape, 0);
    mOrientation->addButton(ui->rbPortrait, 1);
    retranslate();
    awakeFromNib();
    followProject();

    // User actions only: setting a control from code never counts as an edit.
    connect(ui->stDelay, &ZGStepper::stepped, this, &ZGSettingsViewController::frameDelayChanged);
    connect(ui->stFPS, &ZGStepper::stepped, this, &ZGSettingsViewController::FPSChanged);
    connect(ui->tfDelay, &QLineEdit::textEdited, this, &ZGSettingsViewController::delayTextDidChange);
    connect(ui->tfDelay, &QLineEdit::editingFinished, this, &ZGSettingsViewController::delayTextDidEndEditing);
    connect(ui->tfFPS, &QLineEdit::textEdited, this, &ZGSettingsViewController::fpsTextDidChange);
    // An id that maps to no frame mode is ignored.
    connect(m_frameModeGroup, &QButtonGroup::idClicked, this, [this](int id) {
        if (const std::optional<ZGFrameMode> mode = ZGFrameModeFromNumber(id))
            setFrameMode(*mode);
    });
    connect(mSequence, &QButtonGroup::idClicked, this, &ZGSettingsViewController::sequenceChanged);
    connect(mOrientation, &QButtonGroup::idClicked, this, &ZGSettingsViewController::orientationChanged);
    connect(ui->pubSizes, &QComboBox::activated, this, &ZGSettingsViewController::sizeChanged);
    connect(ui->pubFillMode, &QComboBox::activated, this, &ZGSettingsViewController::fillModeSelected);
    connect(ui->cwFill, &ZGColorWell::colorChanged, this, &ZGSettingsViewController::fillColorPicked);
    // Checked means quality 1 and unchecked means 0.
    connect(ui->cbOptimized, &QCheckBox::clicked, this, [this](bool on) { setGifQuality(on ? 1 : 0); });

    m_sizeOptions = new ZGGifSizeOptionsView(m_data, m_defaults, this);
    m_sizeOptions->setObjectName(QStringLiteral("sizeOptions"));
    // The size options view goes right after the optimize box when the panel's layout is a box
    // layout. Otherwise it is only parented to the panel.
    if (auto *column = qobject_cast<QBoxLayout *>(layout()))
        column->insertWidget(column->indexOf(ui->cbOptimized) + 1, m_sizeOptions);
}

ZGSettingsViewController::~ZGSettingsViewController() = default;

void ZGSettingsViewController::retranslate()
{
    ui->lbTiming->setText(ZGLocalizedString("SettingsTiming"));
    ui->rbDelay->setText(ZGLocalizedString("SettingsDelay"));
    ui->rbFPS->setText(ZGLocalizedString("SettingsFPS"));
    ui->lbSequence->setText(ZGLocalizedString("SettingsSequence"));
    ui->rbNormal->setText(ZGLocalizedString("SequenceNormal"));
    ui->rbReverse->setText(ZGLocalizedString("SequenceReverse"));
    ui->lbSize->setText(ZGLocalizedString("SettingsCanvasSize"));
    ui->rbLandscape->setText(ZGLocalizedString("Landscape"));
    ui->rbPortrait->setText(ZGLocalizedString("Portrait"));
    ui->lbFillMode->setText(ZGLocalizedString("SettingsFillMode"));
    ui->tfFillColor->setText(ZGLocalizedString("SettingsFillColor"));
    ui->cbOptimized->setText(ZGLocalizedString("SettingsOptimized"));
}

void ZGSettingsViewController::awakeFromNib()
{
    // The stored index is checked in updateSizeList, which falls back to 0 when no size item has
    // it.
    m_sizeIdx = m_defaults.integerForKey(kSizeIndex);
    updateSizeList();

    ui->pubFillMode->clear();
    ui->pubFillMode->addItems({ZGLocalizedString("Fill"), ZGLocalizedString("Fit"), ZGLocalizedString("Stretch")});
    // A stored number that maps to no size mode shows Fit. The pop-up's positions are taken as
    // size mode numbers.
    ui->pubFillMode->setCurrentIndex(
        int(ZGSizeModeFromNumber(m_defaults.integerForKey(kSizeMode)).value_or(ZGSizeModeFit)));
    updateFillColorEnable();

    // A damaged preference file must not show a delay or rate outside the ranges.
    const float seconds = m_defaults.floatForKey(kFrameDelay);
    const float milliseconds = seconds * 1000.0f;
    // Example: a stored 0.05 s gives 50 ms, and NaN gives 100. A huge value is first held at 1e6
    // ms so the integer conversion stays in range, then clamped to 10000.
    const qint64 delay = std::isfinite(milliseconds)
        ? std::clamp<qint64>(qint64(std::clamp(milliseconds, -1.0f, 1e6f)), kDelayMinimum, kDelayMaximum)
        : 100;
    ui->tfDelay->setText(delayText(delay));
    ui->stDelay->setValue(int(delay));
    const qint64 fps = std::clamp<qint64>(m_defaults.integerForKey(kFPS), kFPSMinimum, kFPSMaximum);
    ui->stFPS->setValue(int(fps));
    ui->tfFPS->setText(QString::number(fps));

    mSequence->button(int(ZGSeqTypeFromNumber(m_defaults.integerForKey(kSequenceType)).value_or(ZGSeqTypeNormal)))
        ->setChecked(true);
    // Any stored orientation other than 1 means landscape.
    const bool landscape = m_defaults.integerForKey(kSizeOrientation) != 1;
    mOrientation->button(landscape ? 0 : 1)->setChecked(true);
    m_frameModeGroup->button(int(m_data.frameMode()))->setChecked(true);
    ui->cbOptimized->setChecked(gifQuality() == 1);

    // The restored preset and orientation send the canvas size once at startup. An index with no
    // item sends nothing.
    if (ZGSizeItem *item = m_sizes.sizeItemAtIndex(m_sizeIdx)) {
        item->setIsLandscape(landscape);
        giveCanvasSize(item->sizeWithOrientation());
    }
    ui->cwFill->setColor(m_data.fillColor());
}

void ZGSettingsViewController::followProject()
{
    // These handlers only set controls. Checking buttons or setting a combo index from code fires
    // no idClicked or activated, so no edit is written back.
    connect(&m_data, &ZGDataManager::frameModeChanged, this,
            [this] { m_frameModeGroup->button(int(m_data.frameMode()))->setChecked(true); });
    connect(&m_data, &ZGDataManager::seqTypeChanged, this,
            [this] { mSequence->button(int(m_data.seqType()))->setChecked(true); });
    connect(&m_data, &ZGDataManager::sizeModeChanged, this, [this] {
        ui->pubFillMode->setCurrentIndex(int(m_data.sizeMode()));
        updateFillColorEnable();
    });
    connect(&m_data, &ZGDataManager::fillColorChanged, this, [this](const QColor &color) {
        // Blocked, so any colorChanged from setColor does not run fillColorPicked and write the
        // colour back.
        const QSignalBlocker quiet(ui->cwFill);
        ui->cwFill->setColor(color);
    });
    connect(&m_data, &ZGDataManager::optimizedChanged, ui->cbOptimized, &QCheckBox::setChecked);
    // A delay or rate typed here is already shown as typed; only one set elsewhere
    // rewrites the field.
    connect(&m_data, &ZGDataManager::frameDelayChanged, this, [this](double seconds) {
        // Example: 0.1234 s rounds to 123 ms, while 0.001 s is raised to 20.
        const qint64 delay = std::clamp<qint64>(std::llround(seconds * 1000.0), kDelayMinimum, kDelayMaximum);
        if (ui->stDelay->value() == delay)
            return;
        ui->stDelay->setValue(int(delay));
        ui->tfDelay->setText(delayText(delay));
    });
    connect(&m_data, &ZGDataManager::fpsChanged, this, [this](qint64 rate) {
        const qint64 fps = std::clamp(rate, kFPSMinimum, kFPSMaximum);
        if (ui->stFPS->value() == fps)
            return;
        ui->stFPS->setValue(int(fps));
        ui->tfFPS->setText(QString::number(fps));
    });
}

ZGFrameMode ZGSettingsViewController::frameMode() const
{
    return m_data.frameMode();
}

void ZGSettingsViewController::setFrameMode(ZGFrameMode mode)
{
    m_data.setFrameMode(mode);
    m_defaults.setInteger(qint64(mode), kFrameMode);
    // The button is checked as well, so a call from code also shows the mode.
    m_frameModeGroup->button(int(mode))->setChecked(true);
    markChanged();
}

int ZGSettingsViewController::gifQuality() const
{
    return m_defaults.boolForKey(kOptimizeGIFQuality) ? 1 : 0;
}

void ZGSettingsViewController::setGifQuality(int quality)
{
    // Any value other than 1 counts as off.
    m_defaults.setBool(quality == 1, kOptimizeGIFQuality);
    m_data.setOptimized(quality == 1);
    ui->cbOptimized->setChecked(quality == 1);
    markChanged();
}

void ZGSettingsViewController::updateSizeList()
{
    QComboBox *pop = ui->pubSizes;
    pop->clear();
    // Pop-up positions match the size manager's indices: presets from 0, then one separator
    // position, then custom sizes. For example, with 5 presets the first custom size is index 6.
    for (qint64 i = 0; i < m_sizes.presetSizeCount(); ++i)
        pop->addItem(m_sizes.sizeItemAtIndex(i)->name());
    if (m_sizes.customSizeCount() > 0) {
        pop->insertSeparator(pop->count());
        for (qint64 i = 0; i < m_sizes.customSizeCount(); ++i)
            pop->addItem(m_sizes.customSizeItemAtIndex(i)->name());
    }
    // The last item opens the custom sizes dialog, and sizeChanged recognizes it by its position.
    pop->insertSeparator(pop->count());
    pop->addItem(ZGLocalizedString("Manage Custom Sizes..."));
    // An index left on a separator, on the last item or beyond (custom sizes were
    // removed since) falls back to the first preset.
    if (!m_sizes.sizeItemAtIndex(m_sizeIdx))
        m_sizeIdx = 0;
    pop->setCurrentIndex(int(m_sizeIdx));
}

void ZGSettingsViewController::updateFillColorEnable()
{
    // The fill colour matters only in Fit mode, so its label and well are enabled only then.
    const bool fit = ui->pubFillMode->currentIndex() == int(ZGSizeModeFit);
    ui->tfFillColor->setEnabled(fit);
    ui->cwFill->setEnabled(fit);
}

ZGCustomController *ZGSettingsViewController::customWC()
{
    // The dialog is made on first use, parented to the window and kept, so finished is connected
    // only once.
    if (!m_customWC) {
        m_customWC = new ZGCustomController(m_sizes, window());
        connect(m_customWC, &QDialog::finished, this, &ZGSettingsViewController::customSheetEnded);
    }
    return m_customWC;
}

void ZGSettingsViewController::frameDelayChanged()
{
    // The stepper holds milliseconds, while the defaults and data manager take seconds, e.g. 150
    // becomes 0.15.
    const qint64 delay = ui->stDelay->value();
    ui->tfDelay->setText(delayText(delay));
    // Stored like a typed delay, so the next start begins with it too.
    m_defaults.setFloat(float(double(delay) / 1000.0), kFrameDelay);
    m_data.setFrameDelay(double(delay) / 1000.0);
    markChanged();
}

void ZGSettingsViewController::FPSChanged()
{
    const qint64 fps = ui->stFPS->value();
    ui->tfFPS->setText(QString::number(fps));
    m_defaults.setInteger(fps, kFPS);
    m_data.setFps(fps);
    markChanged();
}

void ZGSettingsViewController::sequenceChanged()
{
    // A checked id that maps to no order changes nothing.
    const std::optional<ZGSeqType> order = ZGSeqTypeFromNumber(mSequence->checkedId());
    if (!order)
        return;
    m_data.setSeqType(*order);
    m_defaults.setInteger(qint64(*order), kSequenceType);
    markChanged();
}

void ZGSettingsViewController::sizeChanged(int index)
{
    if (index == ui->pubSizes->count() - 1) {
        // Continues in customSheetEnded once the sheet is closed.
        customWC()->beginSheet();
        return;
    }
    chooseSizeAtIndex(index);
}

void ZGSettingsViewController::customSheetEnded()
{
    // Custom row r sits at pop-up index r + presets + 1, past the separator. -1 means nothing was
    // chosen in the sheet.
    const qint64 row = m_customWC->indexOfSelectCustomSize();
    qint64 chosen = -1;
    if (row != -1) {
        chosen = row + m_sizes.presetSizeCount() + 1;
        m_sizeIdx = chosen;
    }
    updateSizeList();
    // The sheet may have removed or resized the size in use; the canvas follows
    // what the pop-up now shows.
    const ZGSizeItem *shown = m_sizes.sizeItemAtIndex(m_sizeIdx);
    // Example: the sheet resized the size in use from 320×240 to 400×300 and nothing new was
    // chosen. The same index is then chosen again, so the new size goes out.
    if (chosen == -1 && shown && shown->sizeWithOrientation() != m_canvasSize)
        chosen = m_sizeIdx;
    chooseSizeAtIndex(chosen);
}

void ZGSettingsViewController::chooseSizeAtIndex(qint64 index)
{
    if (ZGSizeItem *item = m_sizes.sizeItemAtIndex(index)) {
        m_sizeIdx = index;
        // The item's orientation follows its own shape (a square or wider size is landscape), and
        // the radio buttons follow it.
        item->setIsLandscape(item->size().width() >= item->size().height());
        const int column = item->isLandscape() ? 0 : 1;
        mOrientation->button(column)->setChecked(true);
        // The orientation shown is stored too, so the next start restores this very canvas.
        m_defaults.setInteger(column, kSizeOrientation);
        giveCanvasSize(item->sizeWithOrientation());
    }
    // The index is stored even when no item is found, keeping whatever m_sizeIdx already held.
    m_defaults.setInteger(m_sizeIdx, kSizeIndex);
}

void ZGSettingsViewController::orientationChanged()
{
    const int column = mOrientation->checkedId();
    // The orientation applies to the item the pop-up shows, with id 0 meaning landscape.
    if (ZGSizeItem *item = m_sizes.sizeItemAtIndex(ui->pubSizes->currentIndex())) {
        item->setIsLandscape(column == 0);
        giveCanvasSize(item->sizeWithOrientation());
    }
    m_defaults.setInteger(column, kSizeOrientation);
}

void ZGSettingsViewController::fillModeSelected()
{
    // The pop-up's position is taken as the size mode number. fillModeChanged is emitted before
    // settingsChanged.
    const std::optional<ZGSizeMode> mode = ZGSizeModeFromNumber(ui->pubFillMode->currentIndex());
    if (!mode)
        return;
    m_data.setSizeMode(*mode);
    m_defaults.setInteger(qint64(*mode), kSizeMode);
    updateFillColorEnable();
    emit fillModeChanged();
    markChanged();
}

void ZGSettingsViewController::fillColorPicked()
{
    m_data.setFillColor(ui->cwFill->color());
    markChanged();
    emit fillColorChanged();
}

void ZGSettingsViewController::delayTextDidChange(const QString &text)
{
    // Example: a text read as 5 is below 20, so the field keeps "5" while the stepper and data get
    // 20. A text read as 150 is rewritten as "150 ms " with the caret kept in the digits. Anything
    // above 10000 shows 10000.
    qint64 delay = std::min(ZGIntegerValueOfText(text), kDelayMaximum);
    if (delay < kDelayMinimum) {
        // Left as typed, so that a number can be typed digit by digit.
        delay = kDelayMinimum;
    } else {
        const int caret = ui->tfDelay->cursorPosition();
        const QString number = QString::number(delay);
        ui->tfDelay->setText(delayText(delay));
        // Keep the caret in the number so the next digit lands there, not after " ms ".
        ui->tfDelay->setCursorPosition(std::min<int>(caret, int(number.size())));
    }
    ui->stDelay->setValue(int(delay));
    m_defaults.setFloat(float(double(delay) / 1000.0), kFrameDelay);
    m_data.setFrameDelay(double(delay) / 1000.0);
    markChanged();
}

void ZGSettingsViewController::fpsTextDidChange(const QString &text)
{
    // The rate text is clamped and rewritten on each keystroke, e.g. 45 becomes 30 and 0 becomes
    // 1.
    const qint64 fps = std::clamp(ZGIntegerValueOfText(text), kFPSMinimum, kFPSMaximum);
    ui->tfFPS->setText(QString::number(fps));
    ui->stFPS->setValue(int(fps));
    m_defaults.setInteger(fps, kFPS);
    m_data.setFps(fps);
    markChanged();
}

void ZGSettingsViewController::delayTextDidEndEditing()
{
    // On leaving the field, a short delay still shown as typed is replaced by its clamped value,
    // e.g. 5 becomes "20 ms ". Nothing is stored here, because typing already stored the clamped
    // value.
    const qint64 delay = std::clamp(ZGIntegerValueOfText(ui->tfDelay->text()), kDelayMinimum, kDelayMaximum);
    ui->tfDelay->setText(delayText(delay));
}

void ZGSettingsViewController::giveCanvasSize(const QSizeF &size)
{
    // m_canvasSize keeps the last size sent, so customSheetEnded can tell whether the sheet
    // changed the size in use.
    m_canvasSize = size;
    emit canvasSizeChanged(size);
}

void ZGSettingsViewController::markChanged()
{
    emit settingsChanged();
}
