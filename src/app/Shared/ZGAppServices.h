#pragma once

#include <QString>
#include <memory>

class QMessageBox;
class QWidget;

// An informational alert titled with the application's name, with one OK button;
// the caller runs it (exec) or shows it.
std::unique_ptr<QMessageBox> ZGMakeInformationalAlert(const QString &message, const QString &informative,
                                                      QWidget *parent);

// An informational alert whose texts can be selected, with a button that puts
// copyText on the clipboard (and closes the alert, like OK).
std::unique_ptr<QMessageBox> ZGMakeCopyableAlert(const QString &message, const QString &informative,
                                                 const QString &copyText, const QString &copyButton,
                                                 QWidget *parent);

// Asks the desktop to open a web address; false when it is no address or nothing
// opened it.
bool ZGTryOpenURL(const QString &text);

// Opens a web address in the user's browser; when that fails, shows the
// "FailedOpenURL" alert with the address to copy.
void ZGOpenURL(const QString &text);

// Called each time the export sheet closes: counts closings for this version and,
// on the eleventh, asks the user to rate the application.
void ZGAskForRating();

// The window alerts of these services are shown over (none: application modal).
void ZGSetAlertParent(QWidget *parent);
