#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

class QMainWindow;
class ZGCloseQuestion;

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

public slots:
    // Quits when the main window agrees.
    void quitAction();
    void helpAction();
    void supportAction();
    void visitUsAction();
    void feedbackAction();
    void shareFacebookAction();
    void rateAction();

private:
    void installMenus();

    std::unique_ptr<QMainWindow> m_window;
    ZGCloseQuestion *m_closeQuestion = nullptr;
};
