// Help → About, and help that works without a browser or a network.
#include "ZGTestMain.h"
#include "ZGTestBundleInfo.h"

#include "App/ZGAboutDialog.h"
#include "App/ZGAppDelegate.h"
#include "App/ZGUserGuideWindow.h"
#include "Platform/ZGBundleInfo.h"
#include "Platform/ZGLibraryVersions.h"
#include "Platform/ZGStrings.h"
#include "Shared/ZGAppServices.h"

#include <QClipboard>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

// Each private slot runs as one Qt Test case, with initTestCase first. Every case builds its own
// ZGAppDelegate and calls applicationWillFinishLaunching then applicationDidFinishLaunching before
// it searches the window's menu bar.
class TestHelpAndAbout : public QObject
{
    Q_OBJECT

private:
    // The menu item that does what the test asks (its role, or its shortcut).
    static QAction *menuAction(const ZGAppDelegate &delegate, const std::function<bool(const QAction *)> &wanted)
    {
        // Only top-level entries that own a submenu are searched, one level deep. The first item
        // the predicate accepts wins, and nullptr comes back when none does, which the callers'
        // QVERIFY reports as a failure.
        for (QAction *menu : delegate.window()->menuBar()->actions()) {
            if (!menu->menu())
                continue;
            for (QAction *item : menu->menu()->actions()) {
                if (wanted(item))
                    return item;
            }
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        ZGAppDelegate::initialize();
        // Loads the test bundle info with no overrides, so lookups such as
        // ZGBundleInfoValue("CFBundleShortVersionString") have values in every case.
        QVERIFY(ZGLoadTestBundleInfo());
    }

    void aboutShowsTheVersionLicenseLibrariesAndArtwork()
    {
        ZGAppDelegate delegate;
        delegate.applicationWillFinishLaunching();
        delegate.applicationDidFinishLaunching();
        // The About item is found by its menu role rather than its wording.
        QAction *about = menuAction(delegate, [](const QAction *a) { return a->menuRole() == QAction::AboutRole; });
        QVERIFY(about);
        QVERIFY(about->text().contains("Loopsmith"));
        about->trigger();
        ZGAboutDialog *box = delegate.aboutWindow();
        QVERIFY(box);
        // QTRY_VERIFY keeps polling while events run, as the dialog may only show once the event
        // loop turns.
        QTRY_VERIFY(box->isVisible());

        QVERIFY(box->findChild<QLabel *>("tfVersion")->text().contains(
            ZGBundleInfoValue("CFBundleShortVersionString")));
        QVERIFY(box->findChild<QLabel *>("tfLicense")->text().contains("GPL-3.0-or-later"));

        auto *libraries = box->findChild<QTreeWidget *>("tvLibraries");
        QStringList names;
        for (int i = 0; i < libraries->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = libraries->topLevelItem(i);
            names.append(row->text(0));
            // Column 1 must start with digits, a dot and digits: "6.5.3" passes, while "unknown"
            // fails and prints that text.
            QVERIFY2(row->text(1).contains(QRegularExpression("^\\d+\\.\\d+")), qPrintable(row->text(1)));
        }
        // Order counts: QCOMPARE on the list fails if two libraries swap rows.
        QCOMPARE(names, (QStringList{"Qt", "FFmpeg", "ImageMagick", "giflib", "libimagequant", "poppler"}));
        // The Qt row must match the version read through qVersion() at run time.
        QCOMPARE(libraries->topLevelItem(0)->text(1), QString::fromLatin1(qVersion()));

        // The artwork list is the shipped attribution file itself.
        const QString artwork = box->findChild<QTextBrowser *>("tvAttribution")->toPlainText();
        QVERIFY(artwork.contains("Stickers"));
        QVERIFY(artwork.contains("GPL-3.0-or-later"));

        // A second click brings the same box forward.
        about->trigger();
        // A second trigger must give back the same dialog pointer, not a new dialog.
        QCOMPARE(delegate.aboutWindow(), box);
        box->close();
    }

    void anUnopenableHelpAddressOpensTheGuideThatShipsWithTheApp()
    {
        const QString address = QStringLiteral("loopsmith.invalid/help"); // no scheme: nothing can open it
        // Overrides HelpURL for this case only; the last line reloads the defaults so later cases
        // see the normal address.
        QVERIFY(ZGLoadTestBundleInfo({{"HelpURL", address}}));
        ZGAppDelegate delegate;
        delegate.applicationWillFinishLaunching();
        delegate.applicationDidFinishLaunching();
        int alerts = 0;
        QTimer watch;
        // Every 10 ms the timer counts and closes any modal message box, so an alert can't block
        // the test and is still counted.
        connect(&watch, &QTimer::timeout, this, [&alerts] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                ++alerts;
                box->close();
            }
        });
        watch.start(10);

        QAction *help = menuAction(delegate, [](const QAction *a) { return a->text() == ZGLocalizedString("MenuHelpContents"); });
        QVERIFY(help);
        help->trigger();
        ZGUserGuideWindow *guide = delegate.userGuideWindow();
        QVERIFY(guide);
        QTRY_VERIFY(guide->isVisible());
        const QLabel *note = guide->findChild<QLabel *>("tfNote");
        QVERIFY(note->isVisible());
        QVERIFY2(note->text().contains(address), qPrintable(note->text()));
        const QString text = guide->findChild<QTextBrowser *>("tvGuide")->toPlainText();
        for (const char *topic : {"Settings panel", "Effects panel", "Text panel", "Keyboard shortcuts", "Limits",
                                  "loopsmith-cli"})
            QVERIFY2(text.contains(topic), topic);
        // 50 ms gives the 10 ms watch several ticks to catch an alert raised late.
        QTest::qWait(50);
        QCOMPARE(alerts, 0); // the guide says it all; no alert on top of it
        guide->close();
        QVERIFY(ZGLoadTestBundleInfo());
    }

    void anUnopenableAddressIsShownToCopy()
    {
        const QString address = QStringLiteral("loopsmith.invalid/support"); // no scheme: nothing can open it
        QString informative;
        // The zero-delay shot fires on the next event loop pass, which the test expects to be the
        // alert's loop inside ZGOpenURL. A failed QVERIFY here only leaves the lambda.
        QTimer::singleShot(0, this, [&informative, address] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            informative = box->informativeText();
            QVERIFY(box->textInteractionFlags() & Qt::TextSelectableByMouse);
            for (QAbstractButton *button : box->buttons()) {
                if (button->text() == QStringLiteral("Copy Address"))
                    QTest::mouseClick(button, Qt::LeftButton);
            }
        });
        // The address carries two leading spaces, yet the alert text must end with the bare
        // address and the clipboard must hold it without them.
        ZGOpenURL(QStringLiteral("  ") + address);
        QVERIFY2(informative.endsWith(address), qPrintable(informative));
        QCOMPARE(QGuiApplication::clipboard()->text(), address);
    }
};

ZG_TEST_MAIN(TestHelpAndAbout)
#include "tst_helpandabout.moc"
