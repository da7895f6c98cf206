// Sharing from the export sheet: mail through xdg-email (a stub on PATH), the GIF
// on the clipboard for chat applications (also from Edit > Copy GIF), and Tumblr
// against a stand-in service on 127.0.0.1 with the sign-in callback delivered by a
// second process.
#include "ZGTestMain.h"
#include "ZGAlertAnswerer.h"
#include "ZGFakeTumblr.h"
#include "ZGTestBundleInfo.h"
#include "ZGTestFixtures.h"

#include "Analytics/ZGAnalyticsReports.h"
#include "App/ZGAppDelegate.h"
#include "Export/ZGExportWindowController.h"
#include "Export/ZGMailHandOver.h"
#include "Export/ZGPreferencesWindowController.h"
#include "Export/ZGTumblr.h"
#include "Export/ZGTumblrSheet.h"
#include "Export/ZGTumblrTokenStore.h"
#include "MainWindow/ZGMainWindowController.h"
#include "Shared/ZGProcessingSheet.h"
#include "Model/ZGDataManager.h"
#include "Model/ZGProjectChanged.h"
#include "Platform/ZGBundleInfo.h"
#include "Platform/ZGPreferences.h"
#include "Platform/ZGSingleInstance.h"
#include "Platform/ZGStrings.h"
#include "Platform/ZGUserDefaults.h"
#include "Sharing/ZGSharedGifs.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

// Qt Test runs the private slots in declaration order on one object; the project from
// ZGDataManager::dataManager() and the ZGTumblr::tumblr() object are shared by every test, so each
// test leaves them as later tests expect.
class TestSharing : public QObject
{
    Q_OBJECT

private:
    // Holds the stub's bin folder, the recorded mail-args file and the three frame images for the
    // whole run.
    QTemporaryDir m_dir;
    // PATH as it was before any stub was installed; init puts it back before every test and data
    // row, so a stub from one mail row cannot reach the next.
    QByteArray m_path;

    // A file that cannot be opened reads as an empty array, the same as an empty file.
    static QByteArray contents(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The button is looked up by object name among all descendants; a missing one fails the test
    // with that name as the message, and no click is sent.
    static void click(QWidget *parent, const char *name)
    {
        auto *button = parent->findChild<QPushButton *>(name);
        QVERIFY2(button, name);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // A stand-in for xdg-email that records its arguments, one per line.
    void installMailStub(const QByteArray &script)
    {
        // The bin folder is created on the first call and reused by later rows.
        const QString bin = m_dir.filePath(QStringLiteral("bin"));
        QDir().mkpath(bin);
        QFile stub(bin + QStringLiteral("/xdg-email"));
        QVERIFY(stub.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // printf '%s\n' writes every argument followed by a newline, so the recorded file ends in
        // a newline; the row's script then runs and sets the exit status, or replaces the shell
        // with exec.
        stub.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + QFile::encodeName(m_dir.filePath("mail-args")) + "\"\n"
                   + script + "\n");
        stub.close();
        // Owner read, write and execute are enough for the shell lookup to run the stub.
        QFile::setPermissions(stub.fileName(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Built from the saved PATH rather than the current one, so repeated calls put exactly one
        // stub folder in front.
        qputenv("PATH", QFile::encodeName(bin) + ":" + m_path);
    }

    void openSheet(ZGExportWindowController &export_, QWidget &host)
    {
        // QTRY_VERIFY polls for up to its default timeout, so a sheet that becomes visible only
        // after events are processed still passes.
        export_.showInWindow(&host);
        QTRY_VERIFY(export_.isVisible());
    }

    // With LOOPSMITH_SCREENSHOTS set to a folder, keeps a picture of the window there
    // (for looking at the sheets under Xvfb).
    static void screenshot(QWidget *window, const QString &name)
    {
        // Nothing is saved when the variable is unset or empty.
        const QString folder = qEnvironmentVariable("LOOPSMITH_SCREENSHOTS");
        if (!folder.isEmpty())
            window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    // The same file the app writes its defaults to; storedToken reads it back as INI.
    static QString settingsFile() { return ZGUserDefaults::standardUserDefaults().fileName(); }

    static QString storedToken()
    {
        // A fresh QSettings reads only what has reached the file, and an absent key gives an empty
        // string.
        return QSettings(settingsFile(), QSettings::IniFormat).value(ZGTumblrTokenStore::kOAuthToken).toString();
    }

    // Signs the Tumblr object in on the stand-in service without a browser.
    static bool signIn(ZGFakeTumblr &service)
    {
        ZGTumblr &tumblr = ZGTumblr::tumblr();
        tumblr.setService(service.service());
        // The authorisation page opens once the request token has arrived: only then
        // does the callback carry a token the client waits for.
        const auto opened = std::make_shared<bool>(false);
        // The client keeps the opener after signIn returns, so the flag is held by a shared_ptr
        // the lambda owns; the assignment also yields true as the opener's result.
        tumblr.client().setBrowserOpener([opened](const QUrl &) { return *opened = true; });
        bool done = false;
        tumblr.login([&done](const QString &) { done = true; });
        // Returns false if the request-token step or the opener call has not happened before
        // qWaitFor's default timeout.
        if (!QTest::qWaitFor([&] { return tumblr.client().isAuthenticating() && *opened; }))
            return false;
        const QUrl callback(QStringLiteral("loopsmith://tumblr-authorize?oauth_token=%1&oauth_verifier=%2")
                                .arg(ZGFakeTumblr::kRequestToken, ZGFakeTumblr::kVerifier));
        // The callback is handed to the client in this process;
        // signInThroughTheCallbackOfASecondProcess covers the second-process path.
        tumblr.client().handleOpenURL(callback);
        // Success needs both the login callback and the blog list, which arrives after the access
        // token.
        return QTest::qWaitFor([&] { return done && tumblr.hasBlogs(); });
    }

private slots:
    void initTestCase()
    {
        // No secret service in the tests: the sign-in falls back to the settings file.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(QDir::tempPath()) + "/no-bus");
        ZGAppDelegate::initialize();
        // Loads the bundle values that strings such as the mail body fill in.
        QVERIFY(ZGLoadTestBundleInfo());
        QVERIFY(m_dir.isValid());
        // Taken before any stub changes PATH.
        m_path = qgetenv("PATH");
        ZGDataManager &project = ZGDataManager::dataManager();
        project.setOptimized(false);
        // Three frames of 64 by 48 pixels in red, green and blue make a small project shared by
        // all the sharing tests.
        const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
        for (int i = 0; i < 3; ++i) {
            const QString frame = m_dir.filePath(QString("frame%1.png").arg(i));
            QVERIFY(ZGWriteSolidImage(frame, QSize(64, 48), colours[i]));
            project.addItem(ZGImageBrowserItem::forFile(frame));
        }
    }

    void init()
    {
        // Each test starts with an unsaved project, so a successful share can be seen to clear the
        // flag.
        ZGSetProjectChanged(true);
        // Undoes a stub or empty PATH left by the previous row.
        qputenv("PATH", m_path);
    }

    void mail_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("handedOver");
        // Exit status 0 from the stub counts as handed over.
        QTest::newRow("handed over") << QByteArray("exit 0") << true << true;
        // A non-zero exit status is treated as no mail program and must give an alert.
        QTest::newRow("no mail program") << QByteArray("exit 3") << true << false;
        // No stub: PATH then names only a folder that does not exist, so xdg-email cannot be
        // found.
        QTest::newRow("xdg-email missing") << QByteArray() << false << false;
        // A mail program that keeps xdg-email waiting: the sheet does not wait with it.
        QTest::newRow("still running") << QByteArray("exec sleep 4") << true << true;
    }

    void mail()
    {
        QFETCH(QByteArray, script);
        QFETCH(bool, installed);
        QFETCH(bool, handedOver);
        // Removed first so QTRY_COMPARE cannot match arguments recorded by the previous row.
        QFile::remove(m_dir.filePath("mail-args"));
        if (installed)
            installMailStub(script);
        else
            qputenv("PATH", QFile::encodeName(m_dir.filePath("empty")));
        QMainWindow host;
        host.show();
        ZGExportWindowController export_(&host);
        // The "still running" row expects success while its stub is still sleeping, so the
        // hand-over is judged before the stub ends.
        export_.mailHandOver()->setTimeLimit(1500);
        // Collects the text of each alert shown while it lives, in texts.
        ZGAlertAnswerer alerts;
        openSheet(export_, host);
        // Read before the click so the path can be compared afterwards: kept on success, cleared
        // on failure.
        const QString gif = ZGDataManager::dataManager().gifPath();
        click(&export_, "btMail");
        // Waits until the processing sheet exists and has been hidden again.
        QTRY_VERIFY(export_.processingSheet() && !export_.processingSheet()->isVisible());
        // Success is seen as the changed flag clearing, failure as exactly one alert; up to 5000
        // ms is allowed.
        QTRY_VERIFY_WITH_TIMEOUT(handedOver ? !ZGProjectChanged() : alerts.texts.size() == 1, 5000);
        if (installed) {
            // The expected body is the localized MailContent text with the bundle's PublisherURL
            // filled in.
            const QString body = ZGLocalizedString("MailContent").arg(ZGBundleInfoValue("PublisherURL"));
            // Each argument sits on its own line and the file ends in a newline, so the expected
            // list ends with an empty string before joining; for example "--utf8", "--subject", …
            // , gif, "" joins to "--utf8\n--subject\n…\n<gif>\n".
            QTRY_COMPARE(QString::fromUtf8(contents(m_dir.filePath("mail-args"))),
                         QStringList({"--utf8", "--subject", ZGLocalizedString("MailSubject"), "--body", body,
                                      "--attach", gif, ""})
                             .join('\n'));
        }
        if (handedOver) {
            QVERIFY(alerts.texts.isEmpty());
            QVERIFY(QFile::exists(gif));
            QCOMPARE(ZGDataManager::dataManager().gifPath(), gif);
            QVERIFY(!export_.mailFailed());
        } else {
            // Failure shows the NoMailAccount message, whether the stub exited non-zero or was not
            // found at all.
            QCOMPARE(alerts.texts, QStringList{ZGLocalizedString("NoMailAccount")});
            QVERIFY(export_.mailFailed());
            // The file is gone and forgotten, so the next action writes it again.
            QVERIFY(!QFile::exists(gif));
            QVERIFY(ZGDataManager::dataManager().gifPath().isEmpty());
            // The project is still unsaved after a failed hand-over.
            QVERIFY(ZGProjectChanged());
        }
    }

    void copyForChatPutsTheFileOnTheClipboard()
    {
        QMainWindow host;
        host.show();
        ZGExportWindowController export_(&host);
        ZGAlertAnswerer alerts;
        openSheet(export_, host);
        // Cleared so earlier clipboard contents cannot satisfy the checks below.
        QGuiApplication::clipboard()->clear();
        click(&export_, "btMessage");
        QTRY_COMPARE(alerts.texts, QStringList{ZGLocalizedString("MessageCopied")});
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        // The GIF goes on the clipboard as a file reference, with no image data.
        QVERIFY(data->hasFormat("text/uri-list"));
        QVERIFY(data->hasFormat("x-special/gnome-copied-files"));
        QVERIFY(!data->hasFormat("image/gif"));
        QCOMPARE(data->urls().size(), 1);
        const QString copy = data->urls().first().toLocalFile();
        // The GNOME format is "copy", a newline, then the encoded URL of the single file.
        QCOMPARE(data->data("x-special/gnome-copied-files"), "copy\n" + data->urls().first().toEncoded());
        // The copy lives in the shared-GIFs folder as a separate file from the project's GIF, with
        // the same bytes.
        QVERIFY2(copy.startsWith(ZGSharedGifsFolder() + '/'), qPrintable(copy));
        QVERIFY(copy != ZGDataManager::dataManager().gifPath());
        QCOMPARE(contents(copy), contents(ZGDataManager::dataManager().gifPath()));
        // Copying for chat counts as sharing and clears the changed flag.
        QVERIFY(!ZGProjectChanged());
    }

    // Edit > Copy GIF in the main window writes the GIF first, then does the same.
    void copyGifShortcutInTheMainWindow()
    {
        ZGAppDelegate delegate;
        // The same launch order the application uses, so the window and its menu exist.
        delegate.applicationWillFinishLaunching();
        delegate.applicationDidFinishLaunching();
        QMainWindow *window = delegate.window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The Copy GIF menu item is bound to Ctrl+Shift+C.
        QCOMPARE(delegate.copyGIFItem()->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
        ZGAlertAnswerer alerts;
        QGuiApplication::clipboard()->clear();
        // Activated so the key click reaches the main window's shortcut.
        window->activateWindow();
        QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_COMPARE(alerts.texts, QStringList{ZGLocalizedString("MessageCopied")});
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data && data->urls().size() == 1);
        QCOMPARE(contents(data->urls().first().toLocalFile()), contents(ZGDataManager::dataManager().gifPath()));
        // The GIF is written and copied without the export sheet being shown.
        QVERIFY(!delegate.exportWC()->isVisible());
        ZGSetProjectChanged(false);
    }

    // Files handed over while a sheet is up (a GIF being written, the export sheet)
    // wait for it to close instead of changing the project under it.
    void handedOverFilesWaitWhileASheetIsUp()
    {
        ZGAppDelegate delegate;
        delegate.applicationWillFinishLaunching();
        delegate.applicationDidFinishLaunching();
        QVERIFY(QTest::qWaitForWindowExposed(delegate.window()));
        const QString photo = m_dir.filePath(QStringLiteral("handed.png"));
        QVERIFY(ZGWriteSolidImage(photo, QSize(64, 48), Qt::yellow));
        const qint64 before = ZGDataManager::dataManager().photoCount();
        // A window-modal dialog takes the place of a sheet; the test waits until Qt reports it as
        // the active modal widget.
        QDialog busy(delegate.window());
        busy.setWindowModality(Qt::WindowModal);
        busy.show();
        QTRY_VERIFY(QApplication::activeModalWidget());
        // The photo arrives as if handed over by a later start.
        delegate.openURLs({QUrl::fromLocalFile(photo)});
        // After 600 ms the count is unchanged, so the photo is held back while the dialog is up.
        QTest::qWait(600);
        QCOMPARE(ZGDataManager::dataManager().photoCount(), before);
        busy.accept();
        // Closing the dialog lets the held photo in, adding exactly one.
        QTRY_COMPARE(ZGDataManager::dataManager().photoCount(), before + 1);
        // The new photo sits at index before; removing it leaves the three frames for later tests.
        ZGDataManager::dataManager().removePhotoAtIndex(before);
        ZGSetProjectChanged(false);
    }

    // The whole sign-in: the browser step is played by a second process that hands
    // the callback to this one, first with a wrong token, then with the right one.
    void signInThroughTheCallbackOfASecondProcess()
    {
        ZGFakeTumblr service;
        // Deliberately unsorted, so the checks below show the sheet keeps the service's order.
        service.setBlogs({"zeta", "alpha", "mid"});
        ZGTumblr &tumblr = ZGTumblr::tumblr();
        tumblr.setService(service.service());
        QUrl authorize;
        // Records the authorization URL in place of opening a browser; it becomes valid once the
        // request token has arrived.
        tumblr.client().setBrowserOpener([&authorize](const QUrl &url) {
            authorize = url;
            return true;
        });
        ZGAppDelegate delegate;
        ZGSingleInstance instance;
        // False means no other instance answered, so this one listens for hand-overs.
        QVERIFY(!instance.handOverOrListen({}));
        // Arguments handed over by a later process now reach this delegate.
        delegate.listenForHandOvers(&instance);

        QMainWindow host;
        host.show();
        ZGExportWindowController export_(&host);
        ZGAlertAnswerer alerts;
        openSheet(export_, host);
        click(&export_, "btTumblr");
        ZGTumblrSheet *sheet = export_.tumblrSheet();
        QTRY_VERIFY(sheet->isVisible());
        QCOMPARE(sheet->btLogin()->text(), ZGLocalizedString("Login"));
        QVERIFY(!sheet->btTumblrUpload()->isEnabled());
        QTest::mouseClick(sheet->btLogin(), Qt::LeftButton);
        QTRY_VERIFY(authorize.isValid());

        // Starts the application with only the callback URL; that process hands it to this one and
        // ends, and anything but a normal exit with code 0 within 15 s counts as failure.
        const auto runBrowserCallback = [](const QString &query) {
            QProcess second;
            second.start(QStringLiteral(LOOPSMITH_APP_PATH), {QStringLiteral("loopsmith://tumblr-authorize?") + query});
            return second.waitForFinished(15000) && second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0;
        };
        // A token the service never issued must be rejected with an alert, no sign-in and nothing
        // stored.
        QVERIFY(runBrowserCallback("oauth_token=forged&oauth_verifier=v"));
        QTRY_COMPARE(alerts.texts, QStringList{ZGLocalizedString("TumblrCallbackInvalid")});
        QVERIFY(!tumblr.isLogin());
        QVERIFY(storedToken().isEmpty());

        QVERIFY(runBrowserCallback(QStringLiteral("oauth_token=%1&oauth_verifier=%2")
                                       .arg(ZGFakeTumblr::kRequestToken, ZGFakeTumblr::kVerifier)));
        QTRY_COMPARE(sheet->btLogin()->text(), ZGLocalizedString("Logout"));
        QTRY_COMPARE(sheet->pubBlogs()->count(), 3);
        QCOMPARE(sheet->pubBlogs()->itemText(0), "zeta");
        QCOMPARE(sheet->pubBlogs()->itemText(2), "mid");
        // The first blog in the service's order is selected.
        QCOMPARE(sheet->pubBlogs()->currentIndex(), 0);
        QVERIFY(sheet->btTumblrUpload()->isEnabled());
        screenshot(&export_, QStringLiteral("export-sheet"));
        screenshot(sheet, QStringLiteral("tumblr-sheet"));

        // No keyring: the pair sits in the settings file, which only the user may read.
        QTRY_COMPARE(storedToken(), QString::fromLatin1(ZGFakeTumblr::kAccessToken));
        // With the user's own read and write bits masked out, only owner read and write may
        // remain: mode 0600 passes, while 0644 leaves group and other read bits and fails.
        QCOMPARE(QFile::permissions(settingsFile()) & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(tumblr.usesSettingsFile());
        QVERIFY(sheet->tfTumblrTip()->text().contains(ZGLocalizedString("TumblrFallbackTip")));

        // A later callback for the finished sign-in is ignored with a message.
        alerts.texts.clear();
        // Delivered straight to the delegate; the exchange has finished, so no request token is
        // outstanding.
        delegate.handleURLEvent(QStringLiteral("loopsmith://tumblr-authorize?oauth_token=%1&oauth_verifier=%2")
                                    .arg(ZGFakeTumblr::kRequestToken, ZGFakeTumblr::kVerifier));
        QTRY_COMPARE(alerts.texts, QStringList{ZGLocalizedString("TumblrCallbackUnexpected")});

        // Signing out forgets the pair.
        QTest::mouseClick(sheet->btLogin(), Qt::LeftButton);
        // Signing out updates the button at once, without waiting.
        QCOMPARE(sheet->btLogin()->text(), ZGLocalizedString("Login"));
        QVERIFY(storedToken().isEmpty());
        // Both the token and its secret are removed from the file.
        QVERIFY(!QSettings(settingsFile(), QSettings::IniFormat).contains(ZGTumblrTokenStore::kOAuthTokenSecret));
        sheet->reject();
    }

    // An account without blogs: nothing to post to, and the sheet says why.
    void emptyBlogListDisablesPosting()
    {
        ZGFakeTumblr service;
        service.setBlogs({});
        QVERIFY(signIn(service));
        QWidget host;
        // A sheet created outside the export window, refreshed by hand from the signed-in shared
        // Tumblr object.
        ZGTumblrSheet sheet(&host);
        sheet.updateTumblrUI();
        QCOMPARE(sheet.pubBlogs()->count(), 0);
        QVERIFY(!sheet.btTumblrUpload()->isEnabled());
        QVERIFY(sheet.tfTumblrTip()->text().contains(ZGLocalizedString("TumblrNoBlogs")));
        QCOMPARE(sheet.btLogin()->text(), ZGLocalizedString("Logout"));
    }

    void post_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("cancelAfterUpload");
        // 201 is the status the client treats as posted.
        QTest::newRow("accepted") << 201 << false;
        QTest::newRow("service error") << 500 << false;
        // The upload is complete when the user cancels: the post still counts.
        QTest::newRow("cancel after completion") << 201 << true;
    }

    void post()
    {
        QFETCH(int, status);
        QFETCH(bool, cancelAfterUpload);
        ZGFakeTumblr service;
        service.setBlogs({"first-blog", "second-blog"});
        // The wildcard answers posts to any blog; the JSON body follows the status, and only the
        // cancel row sets the last field to 800.
        service.setAnswer("/v2/blog/*/post", {status, status == 201 ? R"({"meta":{"status":201},"response":{"id":1}})"
                                                                    : R"({"meta":{"status":500,"msg":"Server Error"}})",
                                              "application/json", cancelAfterUpload ? 800 : 0});
        QVERIFY(signIn(service));
        QMainWindow host;
        host.show();
        ZGExportWindowController export_(&host);
        ZGAlertAnswerer alerts;
        openSheet(export_, host);
        ZGTumblrSheet *sheet = export_.tumblrSheet();
        click(&export_, "btTumblr");
        QTRY_VERIFY(sheet->isVisible());
        // Index 1 is "second-blog", the path checked below.
        sheet->pubBlogs()->setCurrentIndex(1);
        sheet->tfCaption()->setText(QStringLiteral("My loop"));
        QTest::mouseClick(sheet->btTumblrUpload(), Qt::LeftButton);
        // The Tumblr sheet closes as soon as the upload starts.
        QVERIFY(!sheet->isVisible());
        QTRY_VERIFY(export_.isPostingToTumblr());
        // Progress reaches the whole file.
        QTRY_VERIFY(export_.processingSheet()->title().contains(QStringLiteral("100")));
        if (cancelAfterUpload) {
            QVERIFY(export_.processingSheet()->canCancel());
            QTest::mouseClick(export_.processingSheet()->cancelButton(), Qt::LeftButton);
            QVERIFY(!export_.processingSheet()->isVisible());
        }
        // Posting ends for every row, including the cancelled one.
        QTRY_VERIFY(!export_.isPostingToTumblr());
        QVERIFY(!export_.processingSheet()->isVisible());

        // Only the chosen blog receives a post, and exactly one.
        const auto posts = service.requestsTo("/v2/blog/second-blog/post");
        QCOMPARE(posts.size(), 1);
        QVERIFY(posts[0].signatureValid);
        QCOMPARE(ZGOAuthValue(posts[0].fields, "caption"), QStringLiteral("My loop"));
        QCOMPARE(ZGOAuthValue(posts[0].fields, "tags"), QStringLiteral("gif"));
        // The multipart data is byte for byte the project's GIF.
        QVERIFY(posts[0].dataPart == contents(ZGDataManager::dataManager().gifPath()));
        if (status == 201) {
            QVERIFY(alerts.texts.isEmpty());
            QVERIFY(!ZGProjectChanged());
        } else {
            // Not posted: the user is told, and the project is still unsaved.
            QTRY_COMPARE(alerts.texts.size(), 1);
            // The alert includes the service's status number.
            QVERIFY2(alerts.texts[0].contains("500"), qPrintable(alerts.texts[0]));
            // A failed post leaves the project unsaved.
            QVERIFY(ZGProjectChanged());
        }
    }

    // The box in Preferences turns the reports off and on at once; DO_NOT_TRACK=1
    // keeps them off and the box disabled.
    void usageStatisticsBox()
    {
        GAObject *client = GAObject::initializeGATrackerWithID(QStringLiteral("UA-TEST"));
        QVERIFY(client);
        ZGPreferencesWindowController &preferences = ZGPreferencesWindowController::preferencesWC();
        preferences.show();
        auto *box = preferences.findChild<QCheckBox *>("cbSendUsage");
        QVERIFY(box);
        QVERIFY(box->isChecked());
        QVERIFY(box->isEnabled());
        // Clicks near the left edge of the box, at mid-height.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        QVERIFY(!box->isChecked());
        QVERIFY(!client->isEnabled());
        // Unchecking also stores the preference as off in the user defaults.
        QVERIFY(!ZGUserDefaults::standardUserDefaults().boolForKey(kSendUsageStatistics));
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        // A second click turns reporting back on at once.
        QVERIFY(client->isEnabled());
        preferences.hide();

        // ZGApplyUsageReportsPreference is called again after each change to DO_NOT_TRACK, so the
        // tracker picks up the new environment.
        qputenv("DO_NOT_TRACK", "1");
        ZGApplyUsageReportsPreference(ZGUserDefaults::standardUserDefaults());
        preferences.show();
        QVERIFY(!box->isChecked());
        QVERIFY(!box->isEnabled());
        QVERIFY(!client->isEnabled());
        preferences.hide();
        qunsetenv("DO_NOT_TRACK");
        // With DO_NOT_TRACK gone, the stored preference, turned back on above, enables the client
        // again.
        ZGApplyUsageReportsPreference(ZGUserDefaults::standardUserDefaults());
        QVERIFY(client->isEnabled());
    }

    void oversizedGifIsRefusedBeforeUploading()
    {
        ZGFakeTumblr service;
        QVERIFY(signIn(service));
        // Requests made during sign-in are counted first, so only the share attempt is compared.
        const qsizetype before = service.requests().size();
        QMainWindow host;
        host.show();
        ZGExportWindowController export_(&host);
        ZGAlertAnswerer alerts;
        openSheet(export_, host);
        QFile big(ZGDataManager::dataManager().gifPath());
        // Grows the GIF to one byte over kMaxGifBytes; QFile::resize pads the new space with zero
        // bytes.
        QVERIFY(big.open(QIODevice::ReadWrite) && big.resize(ZGTumblrClient::kMaxGifBytes + 1));
        big.close();
        // Called directly with the first blog and an empty caption, without the sheet.
        export_.tumblrShareAction(QStringLiteral("first-blog"), QString());
        QTRY_COMPARE(alerts.texts.size(), 1);
        QVERIFY2(alerts.texts[0].contains("10"), qPrintable(alerts.texts[0]));
        // The size check fails before any request reaches the service.
        QCOMPARE(service.requests().size(), before);
        // The refused share leaves the project unsaved.
        QVERIFY(ZGProjectChanged());
    }
};

ZG_TEST_MAIN(TestSharing)
#include "tst_sharing.moc"
