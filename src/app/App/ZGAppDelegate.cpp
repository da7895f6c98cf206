/*
 * Ties the application's lifetime to its main window. applicationDidFinishLaunching creates the
 * main window controller and the export sheet parented to it, routes the window's export and save
 * requests to that sheet, adds the menus, restores the geometry and shows the window; until then
 * window() returns null and openURLs drops files. Menu actions open addresses from the bundle
 * info, or the About dialog and the guide window, each made once on first use and parented to the
 * main window, or the preferences window. Termination is allowed only when the main window agrees;
 * on termination the geometry is saved and the scratch folder deleted.
 */
#include "ZGAppDelegate.h"

#include "Analytics/ZGAnalyticsReports.h"
#include "App/ZGAboutDialog.h"
#include "App/ZGUserGuideWindow.h"
#include "App/ZGWindowGeometry.h"
#include "Export/ZGExportWindowController.h"
#include "Export/ZGPreferencesWindowController.h"
#include "MainWindow/ZGMainWindowController.h"
#include "Platform/ZGBundleInfo.h"
#include "Platform/ZGFolders.h"
#include "Platform/ZGPreferences.h"
#include "Platform/ZGStrings.h"
#include "Platform/ZGSystemVersion.h"
#include "Platform/ZGUserDefaults.h"
#include "Shared/ZGAppServices.h"

#include <QApplication>
#include <QDir>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenuBar>
#include <QUrl>

void ZGAppDelegate::initialize()
{
    // A function-local static is initialised once per process, so defaults are registered only
    // once, however many delegates are constructed.
    static const bool registered = [] {
        ZGRegisterDefaults();
        return true;
    }();
    (void)registered;
}

ZGAppDelegate::ZGAppDelegate(QObject *parent)
    : QObject(parent)
{
    initialize();
}

ZGAppDelegate::~ZGAppDelegate() = default;

void ZGAppDelegate::applicationWillFinishLaunching()
{
    QApplication::setQuitOnLastWindowClosed(applicationShouldTerminateAfterLastWindowClosed());
}

void ZGAppDelegate::applicationDidFinishLaunching()
{
    m_mainWC = std::make_unique<ZGMainWindowController>();
    // Alerts get the main window as their parent from here on.
    ZGSetAlertParent(m_mainWC.get());
    // The export sheet belongs to the main window and lives as long as it.
    m_exportWC = new ZGExportWindowController(m_mainWC.get());
    m_mainWC->setExportSheetHandler([this] { m_exportWC->showInWindow(m_mainWC.get()); });
    m_mainWC->setSaveGIFHandler([this](const std::function<void(bool)> &completion) {
        m_exportWC->saveGIFWithCompletionHandler(completion);
    });
    installMenus();
    ZGRestoreWindowGeometry(m_mainWC.get());
    m_mainWC->show();
    ZGTrackLaunch(ZGSystemVersionString(), ZGUserDefaults::standardUserDefaults());
}

void ZGAppDelegate::handleURLEvent(const QString &url)
{
    // Sign-in callbacks are the only URLs the application acts on; nothing else
    // is done with them yet.
    (void)url;
}

bool ZGAppDelegate::applicationShouldTerminate()
{
    // With no main window yet, termination is always allowed; otherwise the window decides.
    return !m_mainWC || m_mainWC->windowShouldClose();
}

void ZGAppDelegate::applicationWillTerminate()
{
    if (m_mainWC)
        ZGSaveWindowGeometry(m_mainWC.get());
    // Runs after the geometry is saved; everything in the scratch folder is deleted.
    QDir(ZGScratchFolder()).removeRecursively();
}

QMainWindow *ZGAppDelegate::window() const
{
    return m_mainWC.get();
}

void ZGAppDelegate::openURLs(const QList<QUrl> &urls)
{
    QList<QUrl> files;
    // Local files are gathered and opened in one openFiles call, in their given order; other URLs
    // go to handleURLEvent, which ignores them.
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            files.append(url);
        else
            handleURLEvent(url.toString());
    }
    if (m_mainWC && !files.isEmpty())
        m_mainWC->openFiles(files);
}

void ZGAppDelegate::quitAction()
{
    // Quits only when applicationShouldTerminate allows it, so the main window can refuse.
    if (applicationShouldTerminate())
        QApplication::quit();
}

void ZGAppDelegate::helpAction()
{
    // Without a browser or a network the guide that ships with the app stands in.
    const QString address = ZGBundleInfoValue(QStringLiteral("HelpURL"));
    // When the address opens, nothing else happens; otherwise the bundled guide window is made
    // once and reused.
    if (ZGTryOpenURL(address))
        return;
    if (!m_guide)
        m_guide = new ZGUserGuideWindow(m_mainWC.get());
    m_guide->showInsteadOf(address);
}

void ZGAppDelegate::aboutAction()
{
    // Made on the first call and kept, so later calls bring the same dialog to the front rather
    // than making another.
    if (!m_about)
        m_about = new ZGAboutDialog(m_mainWC.get());
    m_about->show();
    m_about->raise();
    m_about->activateWindow();
}

void ZGAppDelegate::supportAction()
{
    ZGOpenURL(ZGBundleInfoValue(QStringLiteral("SupportURL")));
}

void ZGAppDelegate::visitUsAction()
{
    ZGOpenURL(ZGBundleInfoValue(QStringLiteral("HomePageURL")));
}

void ZGAppDelegate::feedbackAction()
{
    ZGOpenURL(ZGBundleInfoValue(QStringLiteral("FeedbackURL")));
}

void ZGAppDelegate::shareFacebookAction()
{
    ZGOpenURL(ZGBundleInfoValue(QStringLiteral("ShareFacebookURL")));
}

void ZGAppDelegate::preferencesAction()
{
    // The preferences window comes from a static accessor, so repeated calls show and raise the
    // same window.
    ZGPreferencesWindowController &preferences = ZGPreferencesWindowController::preferencesWC();
    preferences.show();
    preferences.raise();
    preferences.activateWindow();
}

void ZGAppDelegate::rateAction()
{
    ZGOpenURL(ZGBundleInfoValue(QStringLiteral("AppStoreURL")));
}

void ZGAppDelegate::installMenus()
{
    QMenuBar *bar = m_mainWC->menuBar();
    QMenu *file = m_mainWC->fileMenu();
    file->addSeparator();
    // Desktops without a standard preferences shortcut get the common Ctrl+,.
    const QList<QKeySequence> preferenceKeys = QKeySequence::keyBindings(QKeySequence::Preferences);
    QAction *preferences = file->addAction(ZGLocalizedString("MenuPreferences"), this, &ZGAppDelegate::preferencesAction);
    preferences->setShortcuts(preferenceKeys.isEmpty() ? QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Comma)}
                                                      : preferenceKeys);
    // The menu roles let Qt move Preferences and About into the application menu on macOS.
    preferences->setMenuRole(QAction::PreferencesRole);
    file->addAction(ZGLocalizedString("MenuQuit"), QKeySequence::Quit, this, &ZGAppDelegate::quitAction);
    QMenu *help = bar->addMenu(ZGLocalizedString("MenuHelp"));
    help->addAction(ZGLocalizedString("MenuHelpContents"), QKeySequence::HelpContents, this,
                    &ZGAppDelegate::helpAction);
    help->addAction(ZGLocalizedString("MenuSupport"), this, &ZGAppDelegate::supportAction);
    help->addAction(ZGLocalizedString("MenuVisitUs"), this, &ZGAppDelegate::visitUsAction);
    help->addAction(ZGLocalizedString("MenuFeedback"), this, &ZGAppDelegate::feedbackAction);
    help->addAction(ZGLocalizedString("MenuShareFacebook"), this, &ZGAppDelegate::shareFacebookAction);
    help->addAction(ZGLocalizedString("MenuRate"), this, &ZGAppDelegate::rateAction);
    help->addSeparator();
    // The About item's title takes the bundle name, like the dialog's own title.
    QAction *about = help->addAction(ZGLocalizedString("MenuAbout").arg(ZGBundleInfoValue(QStringLiteral("CFBundleName"))),
                                     this, &ZGAppDelegate::aboutAction);
    about->setMenuRole(QAction::AboutRole);
}
