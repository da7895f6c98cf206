// Windows on a small screen: the program runs on a 1366 x 768 screen here.
#include "ZGTestBundleInfo.h"
#include "ZGTestFixtures.h"
#include "ZGTestHome.h"

#include "App/ZGAppDelegate.h"
#include "App/ZGScreenFit.h"
#include "App/ZGWindowGeometry.h"
#include "Export/ZGExportWindowController.h"
#include "MainWindow/ZGMainWindowController.h"
#include "Model/ZGDataManager.h"
#include "Model/ZGProjectChanged.h"
#include "Platform/ZGUserDefaults.h"
#include "Preview/ZGAnimatedView.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

// Checks that windows and sheets stay inside a 1366 x 768 screen, and that the main window's
// placement is saved and then restored or fitted to the screen.
class TestScreenFit : public QObject
{
    Q_OBJECT

private:
    // Holds the frame PNGs that initTestCase writes. The project refers to them by path, so the
    // folder lives as long as the test object.
    QTemporaryDir m_dir;

    // Every fit check in this class compares against the usable area of the primary screen.
    static QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

private slots:
    void initTestCase()
    {
        // Stops the run if the offscreen config from main() did not take effect, since every size
        // check below assumes 1366 x 768.
        QCOMPARE(screenArea().size(), QSize(1366, 768));
        ZGAppDelegate::initialize();
        QVERIFY(ZGLoadTestBundleInfo());
        ZGDataManager &project = ZGDataManager::dataManager();
        project.setOptimized(false);
        // Two 160 x 120 frames, one blue and one red, give the export sheet a project with content
        // to preview.
        for (int i = 0; i < 2; ++i) {
            const QString frame = m_dir.filePath(QString("frame%1.png").arg(i));
            QVERIFY(ZGWriteSolidImage(frame, QSize(160, 120), i ? Qt::red : Qt::blue));
            project.addItem(ZGImageBrowserItem::forFile(frame));
        }
    }

    void exportSheetFitsTheSmallestMainWindow()
    {
        ZGMainWindowController main;
        // The main window at its minimum size, placed at the top-left corner, leaves the sheet the
        // least room it can get.
        main.resize(main.minimumSize());
        main.move(screenArea().topLeft());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QVERIFY(screenArea().contains(main.frameGeometry()));

        // A canvas larger than the screen: the sheet must scale its preview down.
        ZGDataManager::dataManager().setFrameSize(QSizeF(1600, 1200));
        ZGExportWindowController sheet(&main);
        ZGSetProjectChanged(true);
        sheet.showInWindow(&main);
        QTRY_VERIFY(sheet.isVisible());
        // On failure the message prints the sheet's frame as "x,y WxH".
        QVERIFY2(screenArea().contains(sheet.frameGeometry()), qPrintable(QString("%1,%2 %3x%4").arg(
            sheet.frameGeometry().x()).arg(sheet.frameGeometry().y()).arg(sheet.frameGeometry().width()).arg(
            sheet.frameGeometry().height())));
        QVERIFY(sheet.height() <= main.height());
        QVERIFY(sheet.width() <= main.width());
        // The GIF is shown whole, scaled down with its aspect ratio.
        const QRectF shown = sheet.imvPreview()->imageFrame();
        QVERIFY(shown.width() < 1600);
        QVERIFY(QRectF(sheet.imvPreview()->rect()).contains(shown));
        // The 1600 x 1200 canvas is 4:3, so width*3 must equal height*4 after rounding. For
        // example, 400 x 300 gives 1200 on both sides.
        QCOMPARE(qRound(shown.width() * 3), qRound(shown.height() * 4));
        QTest::mouseClick(sheet.findChild<QPushButton *>("btClose"), Qt::LeftButton);
        QVERIFY(!sheet.isVisible());
    }

    void dialogsNeverGrowPastTheScreen()
    {
        ZGScreenFitter fitter;
        // The fitter is installed on the whole application so that it sees the dialog being shown,
        // and it is removed at the end of the test.
        qApp->installEventFilter(&fitter);
        QDialog tall;
        auto *layout = new QVBoxLayout(&tall);
        auto *content = new QWidget;
        // 1500 px is about twice the 768 px screen height, so the dialog can only fit if the
        // fitter cuts it.
        content->setMinimumSize(900, 1500); // taller than the screen
        layout->addWidget(content);
        tall.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tall));
        QVERIFY(tall.height() < 768);
        QVERIFY(screenArea().contains(tall.geometry()));
        qApp->removeEventFilter(&fitter);
    }

    void mainWindowGeometryIsRemembered()
    {
        // The window is saved inside the inner scope and destroyed there, so the second widget can
        // only get this rect from the stored value.
        const QRect placed(120, 60, 900, 640);
        {
            QWidget window;
            window.setGeometry(placed);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            ZGSaveWindowGeometry(&window);
        }
        QWidget next;
        ZGRestoreWindowGeometry(&next);
        QCOMPARE(next.geometry(), placed);
    }

    void firstRunWindowIsCutToTheScreenAndCentred()
    {
        // Removing the stored geometry makes the restore act as on a first run.
        ZGUserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("kMainWindowGeometry"));
        QWidget window;
        window.resize(1600, 1000);
        ZGRestoreWindowGeometry(&window);
        QVERIFY(window.height() < 768);
        QVERIFY(window.width() <= 1366);
        QVERIFY(screenArea().contains(window.geometry()));
        // A tolerance of 1 px allows for the odd pixel left over when the spare width is halved.
        QVERIFY(qAbs(window.geometry().center().x() - screenArea().center().x()) <= 1);
    }
};

int main(int argc, char **argv)
{
    // Created before the QApplication and kept for the whole run.
    ZGTestHome home;
    // An offscreen screen of a small laptop: 1366 x 768.
    const QString config = QDir::tempPath() + QStringLiteral("/screen.json");
    // If the screen config cannot be written, the process exits with 1 before any test runs.
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768,
                          "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})") < 0)
        return 1;
    file.close();
    // The platform must be chosen before QApplication is constructed. The offscreen plugin reads
    // the single 1366 x 768 screen at dpr 1 from this file, so logical and device pixels match.
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.toLocal8Bit());
    QApplication app(argc, argv);
    TestScreenFit tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_screenfit.moc"
