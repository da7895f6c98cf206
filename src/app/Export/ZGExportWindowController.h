#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class QFileDialog;
class QMessageBox;
class ZGAnimatedView;
class ZGProcessingSheet;
class ZGMailHandOver;
class ZGSaveInfoWindowController;
class ZGTumblrSheet;

namespace Ui {
class ExportWindow;
}

// The export sheet: has the project's GIF written (once per state of the project,
// in the background under a processing sheet that can cancel), plays it with its
// size and play time, and saves copies where the user picks.
//
// Every export action asks for the GIF with createGIF() and goes on in a
// continuation that learns whether a written GIF is available.
//
// Tests answer the dialogs through savePanel() (the QFileDialog, present while it
// is up; the desktop's own dialog where the platform has one) and currentAlert().
class ZGExportWindowController : public QDialog
{
    Q_OBJECT

public:
    using Handler = std::function<void(bool gifAvailable)>;

    // mainWindow owns the sheet; the save on closing runs over it.
    explicit ZGExportWindowController(QWidget *mainWindow);
    ~ZGExportWindowController() override;

    // Writes the GIF if needed, then shows the sheet over parent playing it.
    void showInWindow(QWidget *parent);
    // Asks for a place and saves a copy of the GIF there (the information sheet
    // follows while the preference asks for it).
    void saveAction();
    // The save asked for when the main window closes: completion(true) only once
    // the copy is saved; false when the user cancelled or the copy failed. Not
    // called when the GIF could not be written.
    void saveGIFWithCompletionHandler(std::function<void(bool saved)> completion);
    void closeAction();
    void cancelProcessAction();

    // Sharing. Each writes the GIF if needed first.
    // Hands the GIF to the mail program; a failure is the "NoMailAccount" alert.
    void sendViaEmailAction();
    void sendImageViaEmail();
    // The mail hand-over failed: tells the user and removes the GIF (the next
    // action writes it again).
    void eventDidFail();
    // Puts the GIF on the clipboard for any chat application and says so.
    void sendViaMessageAction();
    // The same from the main window's Edit menu, with the sheets over window.
    void copyGIFAction(QWidget *window);
    void shareImageWithType();
    // Shows the Tumblr sheet; posting from it goes on in tumblrShareAction.
    void tumblrAction();
    void tumblrShareAction(const QString &blog, const QString &caption);
    void tumblrUploading(double progress);
    // The post ended; error is empty when the service accepted it. Only an
    // accepted post counts as an export.
    void tumblrShareSucessful(const QString &error);
    [[nodiscard]] bool isPostingToTumblr() const { return m_posting; }
    [[nodiscard]] ZGTumblrSheet *tumblrSheet() const { return m_tumblrSheet; }
    [[nodiscard]] ZGMailHandOver *mailHandOver() const { return m_mail; }
    [[nodiscard]] bool mailFailed() const { return m_mailFailed; }

    // Reuses the project's GIF while its file exists, else writes a new one; ends
    // by calling handler(). Never blocks the UI thread.
    void createGIF();
    // path: the GIF whose writing failed, for the message.
    // smallestBytes: a size limit not even the smallest settings meet, and the
    // smallest size they reached (nothing was written).
    void createGIFDoneWithFlag(bool success, const QString &path = QString(), qint64 smallestBytes = 0);
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // True from the start of a write until the writer has stopped, cancelled or not.
    [[nodiscard]] bool isWritingGIF() const { return m_run != nullptr; }
    // Called on the writer's composing thread before each frame (tests hold the
    // writer there).
    void setComposeHook(std::function<void(qint64 position)> hook) { m_composeHook = std::move(hook); }

    void showProcessingView(bool show, const QString &title, bool canCancel);
    void updateWindowSize();
    void successfulSaveToPath(const QString &path);
    // Reports an export of this kind (one of the kGAExport… actions) and marks the
    // project saved.
    void trackExportType(const QString &kind);

    [[nodiscard]] ZGAnimatedView *imvPreview() const;
    [[nodiscard]] QString tipText() const;
    [[nodiscard]] ZGProcessingSheet *processingSheet() const;
    [[nodiscard]] ZGSaveInfoWindowController *saveInfoWC() const { return m_saveInfoWC; }
    [[nodiscard]] QFileDialog *savePanel() const;
    [[nodiscard]] QMessageBox *currentAlert() const;

public slots:
    void reject() override;

private:
    struct WriteRun;

    // The window the next sheet goes over: this sheet while it is up, else the
    // window the action started from.
    QWidget *sheetParent();
    // Plays the project's GIF and tells its size and play time.
    void showProjectGif();
    void callHandler(bool gifAvailable);
    // Shows the save panel over window; chosen receives the picked path, empty
    // when the user cancelled.
    void runSavePanel(QWidget *window, std::function<void(const QString &chosen)> chosen);
    // Copies the GIF to the target for a chosen path; false after telling the user.
    bool saveCopy(const QString &chosen, QString *target);
    void showAlert(const QString &message, const QString &informative, QWidget *window);
    void setUpSharingButtons();
    // The processing sheet's cancel while posting (see cancelProcessAction).
    void cancelTumblrPost();

    std::unique_ptr<Ui::ExportWindow> ui;
    QPointer<QWidget> m_mainWindow;
    QPointer<QWidget> m_actionWindow;
    QPointer<ZGProcessingSheet> m_processingSheet;
    ZGSaveInfoWindowController *m_saveInfoWC;
    QPointer<QFileDialog> m_savePanel;
    QPointer<QMessageBox> m_alert;
    QString m_saveFolder;
    Handler m_handler;
    std::function<void(qint64)> m_composeHook;
    std::shared_ptr<WriteRun> m_run;
    ZGMailHandOver *m_mail;
    ZGTumblrSheet *m_tumblrSheet;
    bool m_mailFailed = false;
    bool m_posting = false;
    bool m_tumblrCanceled = false;
    double m_tumblrProgress = 0;
};
