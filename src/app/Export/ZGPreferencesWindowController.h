#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class PreferencesWindow;
}

// The preferences window: whether the save information sheet follows a save.
// One window for the whole run, made on first use.
class ZGPreferencesWindowController : public QDialog
{
    Q_OBJECT

public:
    static ZGPreferencesWindowController &preferencesWC();

    ~ZGPreferencesWindowController() override;

    // The "kShowSaveInfo" preference; setting it writes the store out at once.
    static bool remindSave();
    void setRemindSave(bool remind);

public slots:
    void closeAction();

protected:
    void showEvent(QShowEvent *event) override;

private:
    ZGPreferencesWindowController();

    std::unique_ptr<Ui::PreferencesWindow> ui;
};
