/*
 * Keeps one preferences window for the whole run and ties its two boxes to stored preferences.
 * Each setter writes the store and synchronizes at once. The usage setter also applies the choice
 * to reporting and then redraws the box from what reporting now allows. On every show, both boxes
 * are read again from the store, because the save information sheet changes the remind preference
 * through setRemindSave while this window may be hidden.
 */
#include "ZGPreferencesWindowController.h"

#include "ui_PreferencesWindow.h"

#include "Analytics/ZGAnalyticsReports.h"
#include "Platform/ZGPreferences.h"
#include "Platform/ZGStrings.h"
#include "Platform/ZGUserDefaults.h"

#include <QApplication>
#include <QPointer>

ZGPreferencesWindowController &ZGPreferencesWindowController::preferencesWC()
{
    // The QPointer turns null once the window is deleted, so a call after aboutToQuit's
    // deleteLater makes a new window.
    static QPointer<ZGPreferencesWindowController> shared;
    if (!shared) {
        shared = new ZGPreferencesWindowController;
        // A top-level window has no parent to own it: it goes when the application does.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, shared.data(), &QObject::deleteLater);
    }
    return *shared;
}

ZGPreferencesWindowController::ZGPreferencesWindowController()
    : ui(std::make_unique<Ui::PreferencesWindow>())
{
    ui->setupUi(this);
    setWindowTitle(ZGLocalizedString("PreferencesTitle"));
    ui->cbRemindSave->setText(ZGLocalizedString("RemindSave"));
    ui->btClose->setText(ZGLocalizedString("Close"));
    // The box is set before toggled is connected, so filling it does not write the preference
    // back.
    ui->cbRemindSave->setChecked(remindSave());
    connect(ui->cbRemindSave, &QCheckBox::toggled, this, &ZGPreferencesWindowController::setRemindSave);
    connect(ui->btClose, &QPushButton::clicked, this, &ZGPreferencesWindowController::closeAction);
    ui->cbSendUsage->setText(ZGLocalizedString("SendUsageStatistics"));
    updateUsageBox();
    connect(ui->cbSendUsage, &QCheckBox::toggled, this, &ZGPreferencesWindowController::setSendUsageStatistics);
}

bool ZGPreferencesWindowController::sendUsageStatistics()
{
    return ZGUsageReportsAllowed(ZGUserDefaults::standardUserDefaults());
}

// The box is redrawn from ZGUsageReportsAllowed rather than from send, so it shows what reporting
// actually does after the change.
void ZGPreferencesWindowController::setSendUsageStatistics(bool send)
{
    ZGUserDefaults &defaults = ZGUserDefaults::standardUserDefaults();
    defaults.setBool(send, kSendUsageStatistics);
    defaults.synchronize();
    ZGApplyUsageReportsPreference(defaults);
    updateUsageBox();
}

void ZGPreferencesWindowController::updateUsageBox()
{
    // Signals are blocked so that setting the box does not call setSendUsageStatistics, which
    // would come back here.
    const QSignalBlocker blocker(ui->cbSendUsage);
    ui->cbSendUsage->setChecked(sendUsageStatistics());
    ui->cbSendUsage->setEnabled(!ZGDoNotTrackRequested());
    ui->cbSendUsage->setToolTip(ZGDoNotTrackRequested() ? ZGLocalizedString("DoNotTrackSet") : QString());
}

ZGPreferencesWindowController::~ZGPreferencesWindowController() = default;

bool ZGPreferencesWindowController::remindSave()
{
    return ZGUserDefaults::standardUserDefaults().boolForKey(kShowSaveInfo);
}

void ZGPreferencesWindowController::setRemindSave(bool remind)
{
    ZGUserDefaults &defaults = ZGUserDefaults::standardUserDefaults();
    defaults.setBool(remind, kShowSaveInfo);
    defaults.synchronize();
    // When the value comes from the information sheet, this setChecked emits toggled once and
    // re-enters with the same value. The second setChecked changes nothing, so the loop ends
    // there.
    ui->cbRemindSave->setChecked(remind);
}

void ZGPreferencesWindowController::closeAction()
{
    // Only hidden: the single instance is kept for the next show.
    hide();
}

void ZGPreferencesWindowController::showEvent(QShowEvent *event)
{
    // The save information sheet may have changed the preference meanwhile.
    ui->cbRemindSave->setChecked(remindSave());
    updateUsageBox();
    QDialog::showEvent(event);
}
