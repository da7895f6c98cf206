/*
 * Widget tests of the application delegate: defaults registered before launch, the rating prompt
 * on the eleventh call, opening a URL or showing the failure alert, and deleting the scratch
 * folder on quit. https URLs are routed to UrlSink, so no browser opens. Each expected alert is
 * answered by a zero-delay timer queued before the call that shows it, so the timer runs inside
 * the alert's modal loop.
 */
#include "ZGTestMain.h"
#include "ZGTestBundleInfo.h"

#include "App/ZGAppDelegate.h"
#include "Shared/ZGAppServices.h"
#include "Platform/ZGFolders.h"
#include "Platform/ZGPreferences.h"
#include "Platform/ZGUserDefaults.h"

#include <QDesktopServices>
#include <QFile>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

// Receives the URLs the application asks the desktop to open.
class UrlSink : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // The slot name must match the "open" passed to setUrlHandler, which looks it up by name.
    void open(const QUrl &url) { opened.append(url); }
};

class TestAppDelegate : public QObject
{
    Q_OBJECT

private:
    UrlSink m_sink;
    QStringList m_alertTexts;

    // Answers the next modal alert by pressing the button with this text
    // (an empty text only records the alert and presses its first button).
    void answerNextAlert(const QString &buttonText)
    {
        QTimer::singleShot(0, this, [this, buttonText] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            m_alertTexts.append(box->text());
            for (QAbstractButton *b : box->buttons()) {
                if (buttonText.isEmpty() || b->text() == buttonText) {
                    b->click();
                    return;
                }
            }
            QFAIL("button not found");
        });
    }

private slots:
    void initTestCase()
    {
        ZGAppDelegate::initialize();
        QVERIFY(ZGLoadTestBundleInfo());
        QDesktopServices::setUrlHandler("https", &m_sink, "open");
    }

    void cleanupTestCase() { QDesktopServices::unsetUrlHandler("https"); }

    // Removing both rating keys makes each data row start with no rating and a count of 0.
    void init()
    {
        ZGUserDefaults &d = ZGUserDefaults::standardUserDefaults();
        d.removeObjectForKey(ZGRateKey());
        d.removeObjectForKey(ZGRateCountKey());
        m_sink.opened.clear();
        m_alertTexts.clear();
    }

    void defaultsAreRegisteredBeforeLaunch()
    {
        const ZGUserDefaults &d = ZGUserDefaults::standardUserDefaults();
        QCOMPARE(d.integerForKey(kSizeIndex), 9);
        // Compared as double(0.1f), so the expected value matches a float that is stored and read
        // back as double.
        QCOMPARE(d.doubleForKey(kFrameDelay), double(0.1f));
    }

    void ratingPromptComesOnTheEleventhClosing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("rated");
        QTest::addColumn<qint64>("countAfter");
        QTest::addColumn<int>("urlsOpened");
        // Rating now or refusing both mark the version as rated and keep the count at 10; "later"
        // resets the count to 0. Only "Rate Now" opens a URL.
        QTest::newRow("rate now") << "Rate Now" << true << qint64(10) << 1;
        QTest::newRow("no thanks") << "No, Thanks" << true << qint64(10) << 0;
        QTest::newRow("later") << "Remind Me Later" << false << qint64(0) << 0;
    }

    void ratingPromptComesOnTheEleventhClosing()
    {
        QFETCH(QString, button);
        QFETCH(bool, rated);
        QFETCH(qint64, countAfter);
        QFETCH(int, urlsOpened);
        ZGUserDefaults &d = ZGUserDefaults::standardUserDefaults();
        // The first ten calls only count up and never show an alert.
        for (int i = 0; i < 10; ++i)
            ZGAskForRating(); // an alert here would block the test
        QCOMPARE(d.integerForKey(ZGRateCountKey()), 10);

        answerNextAlert(button);
        ZGAskForRating();
        QCOMPARE(m_alertTexts.size(), 1);
        QCOMPARE(d.boolForKey(ZGRateKey()), rated);
        QCOMPARE(d.integerForKey(ZGRateCountKey()), countAfter);
        QCOMPARE(m_sink.opened.size(), urlsOpened);

        // Once rated, a further call leaves the count unchanged.
        if (rated) {
            ZGAskForRating(); // never again for this version
            QCOMPARE(d.integerForKey(ZGRateCountKey()), countAfter);
        }
    }

    void openURLOpensOrShowsTheFailureAlert()
    {
        ZGOpenURL("https://loopsmith.org/help");
        QCOMPARE(m_sink.opened, QList<QUrl>{QUrl("https://loopsmith.org/help")});

        answerNextAlert(QString());
        // An empty address takes the failure path and shows the alert.
        ZGOpenURL(QString()); // a missing bundle key gives no address
        QCOMPARE(m_alertTexts.size(), 1);
        QCOMPARE(m_alertTexts.first(), QStringLiteral("The web page could not be opened."));
    }

    void launchOpensTheWindowAndQuitDeletesTheScratchFolder()
    {
        ZGAppDelegate delegate;
        delegate.applicationWillFinishLaunching();
        delegate.applicationDidFinishLaunching();
        QVERIFY(delegate.window());
        QVERIFY(delegate.window()->isVisible());
        // The quit queries are expected to allow terminating.
        QVERIFY(delegate.applicationShouldTerminateAfterLastWindowClosed());
        QVERIFY(delegate.applicationShouldTerminate());

        // A nested file checks that the scratch folder is removed recursively.
        QVERIFY(QDir().mkpath(ZGScratchFolder() + "/inner"));
        QFile f(ZGScratchFolder() + "/inner/file");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        delegate.applicationWillTerminate();
        QVERIFY(!QFileInfo::exists(ZGScratchFolder()));
        // Calling it a second time, with the folder already gone, must still succeed.
        delegate.applicationWillTerminate(); // a missing folder is fine
    }
};

ZG_TEST_MAIN(TestAppDelegate)
#include "tst_appdelegate.moc"
