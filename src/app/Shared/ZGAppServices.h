#pragma once

#include <QString>
#include <memory>

class QMessageBox;
class QWidget;

// An informational alert titled with the application's name, with one OK button;
// the caller runs it (exec) or shows it.
std::unique_ptr<QMessageBox> ZGMakeInformationalAlert(const QString &message, const QString &informative,
                                                      QWidget *parent);

// Opens a web address in the user's browser; shows the "FailedOpenURL" alert
// when that fails.
void ZGOpenURL(const QString &text);

// Called each time the export sheet closes: counts closings for this version and,
// on the eleventh, asks the user to rate the application.
void ZGAskForRating();

// The window alerts of these services are shown over (none: application modal).
void ZGSetAlertParent(QWidget *parent);
