/*
 * The sheet shown after a save. setPath puts the file name in the message and the full path in the
 * tooltip; showInWindow reparents the sheet and opens it window-modal. OK, Close and Escape all
 * end in stopModal, which hides the sheet and clears the box. The box writes the remind preference
 * through the preferences window's setter, so that window's own box follows the change.
 */
#include "ZGSaveInfoWindowController.h"

#include "ui_SaveInfoWindow.h"

#include "Shared/ZGAppServices.h"
#include "Shared/ZGRevealFile.h"
#include "Export/ZGPreferencesWindowController.h"
#include "Platform/ZGStrings.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>

ZGSaveInfoWindowController::ZGSaveInfoWindowController(QWidget *parent)
    : QDialog(parent, Qt::Sheet)
    , ui(std::make_unique<Ui::SaveInfoWindow>())
{
    ui->setupUi(this);
    setWindowModality(Qt::WindowModal);
    ui->cbShow->setText(ZGLocalizedString("DontShowSaveInfo"));
    ui->btOK->setText(ZGLocalizedString("ShowInFolder"));
    ui->btCancel->setText(ZGLocalizedString("Close"));
    ui->cbShow->setChecked(false);
    connect(ui->btOK, &QPushButton::clicked, this, &ZGSaveInfoWindowController::OKClick);
    connect(ui->btCancel, &QPushButton::clicked, this, &ZGSaveInfoWindowController::cancelClick);
    connect(ui->cbShow, &QCheckBox::clicked, this, &ZGSaveInfoWindowController::dontShowClick);
}

ZGSaveInfoWindowController::~ZGSaveInfoWindowController() = default;

void ZGSaveInfoWindowController::setPath(const QString &path)
{
    m_path = path;
    ui->tfMessage->setText(ZGLocalizedString("SaveInfo").arg(QFileInfo(path).fileName()));
    ui->tfMessage->setToolTip(path);
}

void ZGSaveInfoWindowController::showInWindow(QWidget *window)
{
    // setParent resets a widget's window flags, so the current flags are passed back to keep it a
    // sheet. Reparenting is skipped when the window is unchanged.
    if (parentWidget() != window)
        setParent(window, windowFlags());
    ui->cbShow->setChecked(false);
    open();
}

void ZGSaveInfoWindowController::OKClick()
{
    // The path and the window are copied because ZGRevealFile may answer after the sheet shows
    // another path. If the window is gone by then, data() is null and the alert has no parent.
    const QString path = m_path;
    // Alerts of a late answer go over the window the sheet was shown on.
    QPointer<QWidget> window = parentWidget();
    ZGRevealFile(path, [path, window](bool shown) {
        if (shown)
            return;
        // The file manager did not answer and the folder did not open either.
        ZGMakeCopyableAlert(ZGLocalizedString("FailedShowFile") + path, ZGLocalizedString("FailedShowFolder"), path,
                            ZGLocalizedString("CopyPath"), window.data())
            ->exec();
    });
    // The sheet closes at once, without waiting for the reveal's answer.
    stopModal();
}

void ZGSaveInfoWindowController::cancelClick()
{
    stopModal();
}

void ZGSaveInfoWindowController::dontShowClick()
{
    // The box is worded "do not show", so a checked box stores false for remind.
    ZGPreferencesWindowController::preferencesWC().setRemindSave(!ui->cbShow->isChecked());
}

void ZGSaveInfoWindowController::stopModal()
{
    hide();
    ui->cbShow->setChecked(false);
}

// Escape goes to stopModal rather than QDialog::reject, so it too clears the box.
void ZGSaveInfoWindowController::reject()
{
    stopModal();
}
