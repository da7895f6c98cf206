#pragma once

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class SaveInfoWindow;
}

// The sheet that follows a save: offers to show the saved file in the file manager,
// and lets the user turn the sheet off (the "do not show again" box cbShow, off
// whenever the sheet opens or closes).
class ZGSaveInfoWindowController : public QDialog
{
    Q_OBJECT

public:
    explicit ZGSaveInfoWindowController(QWidget *parent = nullptr);
    ~ZGSaveInfoWindowController() override;

    [[nodiscard]] QString path() const { return m_path; }
    void setPath(const QString &path);

    // Shows the sheet over window (its new parent).
    void showInWindow(QWidget *window);

public slots:
    // Reveals the saved file, then closes; "FailedShowFile" when it cannot be shown.
    void OKClick();
    void cancelClick();
    // Follows the box: on means no more information sheets.
    void dontShowClick();
    void stopModal();

    void reject() override;

private:
    std::unique_ptr<Ui::SaveInfoWindow> ui;
    QString m_path;
};
