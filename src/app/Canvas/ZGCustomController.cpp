/*
 * A window-modal sheet that edits m_items, a copy of the size list's custom sizes, through a list
 * of names and two size fields bound to the selected row. beginSheet loads the copy, OKClick hands
 * it back and saves it, and reject reloads it from the size list. Three flags keep the list's own
 * signals apart: m_reloading while rows are rebuilt, m_committing while a name edit is forced to
 * end, and m_cancelled once the sheet is cancelled, which makes every selection read as empty.
 */
#include "ZGCustomController.h"

#include "ui_CustomSize.h"

#include "Canvas/ZGCustomSizeRules.h"
#include "Canvas/ZGSizeManager.h"
#include "Controls/ZGNumericText.h"
#include "Platform/ZGStrings.h"

#include <QMessageBox>

ZGCustomController::ZGCustomController(ZGSizeManager &sizes, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::CustomSize>())
    , m_sizes(sizes)
{
    ui->setupUi(this);
    setWindowTitle(ZGLocalizedString("CustomSizeTitle"));
    setWindowModality(Qt::WindowModal);
    ui->lbWidth->setText(ZGLocalizedString("CustomSizeWidth"));
    ui->lbHeight->setText(ZGLocalizedString("CustomSizeHeight"));
    ui->OK->setText(ZGLocalizedString("OK"));
    ui->btCancel->setText(ZGLocalizedString("Cancel"));
    ui->btAdd->setToolTip(ZGLocalizedString("CustomSizeAdd"));
    ui->btRemove->setToolTip(ZGLocalizedString("CustomSizeRemove"));
    QFont font = ui->tableview->font();
    font.setPointSize(12);
    ui->tableview->setFont(font);

    // Both buttons share one action, told apart by segment: 0 adds and 1 removes.
    connect(ui->btAdd, &QToolButton::clicked, this, [this] { addRemoveCustomsizeAction(0); });
    connect(ui->btRemove, &QToolButton::clicked, this, [this] { addRemoveCustomsizeAction(1); });
    connect(ui->OK, &QPushButton::clicked, this, &ZGCustomController::OKClick);
    connect(ui->btCancel, &QPushButton::clicked, this, &ZGCustomController::reject);
    connect(ui->tfWidth, &QLineEdit::editingFinished, this, [this] { attributeIsChanged(ui->tfWidth); });
    connect(ui->tfHeight, &QLineEdit::editingFinished, this, [this] { attributeIsChanged(ui->tfHeight); });
    connect(ui->tableview, &QListWidget::itemSelectionChanged, this, &ZGCustomController::selectionChanged);
    connect(ui->tableview, &QListWidget::itemChanged, this, &ZGCustomController::nameEdited);
    reloadTable();
}

ZGCustomController::~ZGCustomController() = default;

void ZGCustomController::beginSheet()
{
    // Every opening starts from the stored list, so edits from a cancelled sheet never reappear,
    // and m_cancelled is cleared so that selection counts again.
    m_items = m_sizes.customSizes();
    m_cancelled = false;
    reloadTable();
    open();
}

ZGSizeItem *ZGCustomController::selectedItem()
{
    const qint64 row = indexOfSelectCustomSize();
    // The pointer points into m_items and is invalid after any append or removal, so callers use
    // it at once.
    return row >= 0 && row < m_items.size() ? &m_items[row] : nullptr;
}

qint64 ZGCustomController::indexOfSelectCustomSize() const
{
    // After Cancel a late editingFinished from a field losing focus finds no selected row, so
    // attributeIsChanged cannot write into the list.
    if (m_cancelled)
        return -1;
    const QList<QListWidgetItem *> selected = ui->tableview->selectedItems();
    return selected.isEmpty() ? -1 : ui->tableview->row(selected.first());
}

void ZGCustomController::addRemoveCustomsizeAction(int segment)
{
    commitNameEdit();
    if (segment == 0) {
        QStringList names;
        for (const ZGSizeItem &item : std::as_const(m_items))
            names.append(item.name());
        m_items.append(ZGSizeItem(ZGUntitledCustomSizeName(names), QSizeF(kNewCustomWidth, kNewCustomHeight), true));
        reloadTable();
        // reloadTable leaves nothing selected; selecting the new last row fills the fields through
        // selectionChanged, and editItem opens its name for typing at once.
        QListWidgetItem *row = ui->tableview->item(int(m_items.size() - 1));
        ui->tableview->setCurrentItem(row);
        ui->tableview->editItem(row);
        enableInfo(true);
    } else if (segment == 1) {
        const qint64 row = indexOfSelectCustomSize();
        if (row < 0)
            return;
        m_items.removeAt(row);
        // After a removal no row is selected, so the fields show the defaults and are disabled
        // again.
        reloadTable();
    }
}

void ZGCustomController::OKClick()
{
    // A name still being typed is committed first, so the copy handed to the size list carries it.
    commitNameEdit();
    // Width is checked first and height only when width passes; a failing field is already
    // rewritten to its clamped value, so a second OK goes through. For example, a width above the
    // range alerts, becomes the upper limit, and the next click saves it.
    if (reviseTextField(ui->tfWidth) || reviseTextField(ui->tfHeight))
        return;
    // The fields are written into the selected size again so that a value typed without leaving
    // its field still counts.
    if (ZGSizeItem *item = selectedItem())
        item->setSize(QSizeF(ZGDoubleValueOfText(ui->tfWidth->text()), ZGDoubleValueOfText(ui->tfHeight->text())));
    m_sizes.setCustomSizes(m_items);
    const bool saved = m_sizes.saveCustomSizes();
    // The sheet closes before any failure notice, so that notice is parented to the sheet's parent
    // window and opened without blocking.
    accept();
    if (!saved) {
        // The sizes stay for this run; the user should know they will not come back.
        auto *box = new QMessageBox(QMessageBox::Information, QString(), ZGLocalizedString("CustomSizeSaveFailed"),
                                    QMessageBox::NoButton, parentWidget());
        box->setInformativeText(ZGLocalizedString("CustomSizeSaveFailedTip"));
        box->addButton(ZGLocalizedString("OK"), QMessageBox::AcceptRole);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }
}

void ZGCustomController::reject()
{
    // Set first so that selectedItem returns null for any signal raised while the sheet closes;
    // the copy is then reset to the stored list.
    m_cancelled = true;
    m_items = m_sizes.customSizes();
    QDialog::reject();
}

void ZGCustomController::attributeIsChanged(QLineEdit *field)
{
    ZGSizeItem *item = selectedItem();
    if (!item)
        return;
    // The size is built from the clamped text, not the typed one; both fields are read, so the
    // other side is rewritten unchanged.
    reviseTextField(field);
    item->setSize(QSizeF(ZGDoubleValueOfText(ui->tfWidth->text()), ZGDoubleValueOfText(ui->tfHeight->text())));
}

void ZGCustomController::enableInfo(bool enable)
{
    ui->btRemove->setEnabled(enable);
    ui->tfWidth->setEnabled(enable);
    ui->tfHeight->setEnabled(enable);
}

bool ZGCustomController::reviseTextField(QLineEdit *field)
{
    const ZGClampedSide side = ZGClampCustomSide(float(ZGDoubleValueOfText(field->text())));
    if (side.outOfRange) {
        alert(ZGLocalizedString("InvalidSet"),
              ZGLocalizedString("WarningPagesize").arg(int(kCustomSideMinimum)).arg(int(kCustomSideMaximum)));
    }
    // "%.0f" rounds to a whole number, so 123.6 is shown as 124 whether or not it was in range.
    field->setText(QString::asprintf("%.0f", side.value));
    return side.outOfRange;
}

bool ZGCustomController::isExceedSizeFor(QLineEdit *field)
{
    const ZGClampedSide side = ZGClampCustomSide(float(ZGDoubleValueOfText(field->text())));
    field->setText(QString::asprintf("%.0f", side.value));
    return side.outOfRange;
}

void ZGCustomController::commitNameEdit()
{
    // Leaving the row and coming back commits a name edit in progress.
    // The size fields keep what was typed into them meanwhile.
    const int row = int(indexOfSelectCustomSize());
    m_committing = true;
    // Clearing and restoring the current row ends the open editor, which stores its text and
    // raises itemChanged; m_committing keeps selectionChanged from refilling the fields from the
    // old size.
    ui->tableview->setCurrentRow(-1);
    if (row >= 0)
        ui->tableview->setCurrentRow(row);
    m_committing = false;
}

void ZGCustomController::reloadTable()
{
    // Clearing and adding rows raise selection and itemChanged signals that must not reach the
    // handlers; selectionChanged runs once afterwards instead.
    m_reloading = true;
    ui->tableview->clear();
    for (const ZGSizeItem &item : std::as_const(m_items)) {
        auto *row = new QListWidgetItem(item.name(), ui->tableview);
        row->setFlags(row->flags() | Qt::ItemIsEditable);
    }
    m_reloading = false;
    selectionChanged();
}

void ZGCustomController::selectionChanged()
{
    if (m_reloading || m_committing)
        return;
    const ZGSizeItem *item = selectedItem();
    if (!item) {
        showDefaultSize();
        enableInfo(false);
        return;
    }
    ui->tfWidth->setText(QString::asprintf("%.0f", item->size().width()));
    ui->tfHeight->setText(QString::asprintf("%.0f", item->size().height()));
    enableInfo(true);
}

void ZGCustomController::nameEdited(QListWidgetItem *row)
{
    if (m_reloading)
        return;
    const int index = ui->tableview->row(row);
    if (index < 0 || index >= m_items.size())
        return;
    const QString name = row->text();
    if (name == m_items[index].name())
        return;
    if (name.isEmpty()) {
        // The old name is put back under m_reloading so the reverted text does not re-enter this
        // handler.
        m_reloading = true;
        row->setText(m_items[index].name());
        m_reloading = false;
        alert(ZGLocalizedString("FileEmpty"), ZGLocalizedString("FileEmptyTip"));
        return;
    }
    // A name another size already has is allowed, with a warning.
    for (const ZGSizeItem &other : std::as_const(m_items)) {
        if (other.name() == name) {
            alert(ZGLocalizedString("WARNING"), ZGLocalizedString("PagesizeNameExisting"));
            break;
        }
    }
    m_items[index].setName(name);
}

void ZGCustomController::showDefaultSize()
{
    ui->tfWidth->setText(QString::number(int(kNewCustomWidth)));
    ui->tfHeight->setText(QString::number(int(kNewCustomHeight)));
}

void ZGCustomController::alert(const QString &message, const QString &informative)
{
    auto *box = new QMessageBox(QMessageBox::Information, QString(), message, QMessageBox::NoButton, this);
    box->setInformativeText(informative);
    box->addButton(ZGLocalizedString("OK"), QMessageBox::AcceptRole);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Window-modal on the sheet and opened without blocking; the box deletes itself when closed.
    box->setWindowModality(Qt::WindowModal);
    box->open();
}
