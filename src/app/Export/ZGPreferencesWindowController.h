#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class PreferencesWindow;
}

// The preferences window: whether the save information sheet follows a save, and
// whether anonymous usage reports are sent.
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
    // The "kSendUsageStatistics" preference, honoured at once; DO_NOT_TRACK=1 keeps
    // the box off and disabled.
    static bool sendUsageStatistics();
    void setSendUsageStatistics(bool send);

public slots:
    void closeAction();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateUsageBox();

    ZGPreferencesWindowController();

    std::unique_ptr<Ui::PreferencesWindow> ui;
};
