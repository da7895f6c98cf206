#pragma once

#include <QObject>
#include <QList>
#include <QTimer>
#include <memory>

class QAction;
class QMainWindow;
class QUrl;
class ZGAboutDialog;
class ZGExportWindowController;
class ZGMainWindowController;
class ZGSingleInstance;
class ZGUserGuideWindow;

// Starts and stops the application: registers the preference defaults before
// anything else, restores the Tumblr sign-in, opens the main window, takes the
// addresses and files handed over by later starts, asks the main window before
// quitting and deletes the scratch folder at exit.
class ZGAppDelegate : public QObject
{
    Q_OBJECT

public:
    // Registers the preference defaults; call before any other application code.
    // Runs once however often it is called.
    static void initialize();

    explicit ZGAppDelegate(QObject *parent = nullptr);
    ~ZGAppDelegate() override;

    void applicationWillFinishLaunching();
    void applicationDidFinishLaunching();
    void handleURLEvent(const QString &url);
    // True when the application may terminate now.
    bool applicationShouldTerminate();
    bool applicationShouldTerminateAfterLastWindowClosed() const { return true; }
    void applicationWillTerminate();

    QMainWindow *window() const;
    ZGMainWindowController *mainWC() const { return m_mainWC.get(); }
    // The export sheet of the main window (owned by it).
    ZGExportWindowController *exportWC() const { return m_exportWC; }
    // The windows of About and of the offline help (none until first opened).
    ZGAboutDialog *aboutWindow() const { return m_about; }
    ZGUserGuideWindow *userGuideWindow() const { return m_guide; }
    // Files and addresses named on the command line: files go to the main window
    // (photos are loaded, a movie opens the video window), other addresses to
    // handleURLEvent.
    void openURLs(const QList<QUrl> &urls);
    // Takes the addresses and files later starts hand over; they are opened like
    // the command line's, files once no sheet or dialog is up.
    void listenForHandOvers(ZGSingleInstance *instance);
    // Arguments as the command line gives them: paths relative to folder, or URLs.
    static QList<QUrl> urlsFromArguments(const QStringList &arguments, const QString &folder);
    // The main window's Edit menu item that puts the GIF on the clipboard.
    QAction *copyGIFItem() const { return m_copyGIF; }

public slots:
    // Quits when the main window agrees.
    void quitAction();
    void helpAction();
    void supportAction();
    void visitUsAction();
    void feedbackAction();
    void shareFacebookAction();
    void preferencesAction();
    void rateAction();
    // Writes the GIF if needed and puts it on the clipboard for chat applications.
    void copyGIFAction();
    void aboutAction();

private:
    void installMenus();
    void openFilesWhenIdle(const QList<QUrl> &files);

    std::unique_ptr<ZGMainWindowController> m_mainWC;
    ZGExportWindowController *m_exportWC = nullptr;
    QAction *m_copyGIF = nullptr;
    QList<QUrl> m_waitingFiles;
    QTimer m_idleCheck;
    ZGAboutDialog *m_about = nullptr;     // owned by the main window
    ZGUserGuideWindow *m_guide = nullptr; // owned by the main window
};
