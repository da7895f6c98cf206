#pragma once

#include <QObject>
#include <QList>
#include <memory>

class QMainWindow;
class QUrl;
class ZGAboutDialog;
class ZGExportWindowController;
class ZGMainWindowController;
class ZGUserGuideWindow;

// Starts and stops the application: registers the preference defaults before
// anything else, opens the main window, asks the main window before quitting and
// deletes the scratch folder at exit.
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
    void aboutAction();

private:
    void installMenus();

    std::unique_ptr<ZGMainWindowController> m_mainWC;
    ZGExportWindowController *m_exportWC = nullptr;
    ZGAboutDialog *m_about = nullptr;     // owned by the main window
    ZGUserGuideWindow *m_guide = nullptr; // owned by the main window
};
