#include "ZGPanelTestSupport.h"
#include "ZGTestMain.h"
#include "ZGAlertAnswerer.h"
#include "ZGGifTestSupport.h"
#include "ZGLaunchedWindow.h"
#include "ZGSavePanelAnswer.h"
#include "ZGTestBundleInfo.h"
#include "ZGTestFixtures.h"

#include "App/ZGAppDelegate.h"
#include "Export/ZGExportWindowController.h"
#include "Export/ZGFileSizeText.h"
#include "MainWindow/ZGGifSizeOptionsView.h"
#include "MainWindow/ZGLoadingController.h"
#include "MainWindow/ZGMainWindowController.h"
#include "MainWindow/ZGSettingsViewController.h"
#include "Model/ZGDataManager.h"
#include "Shared/ZGProcessingSheet.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

// A size limit chosen in the real window's settings panel, as a user does: the
// plain path, "Limit file size", a limit of the user's own typed into the presets;
// the expected size follows each change, the export shows its progress while it
// searches for settings that fit, and the saved GIF lands under the limit.
class TestSizeLimitExport : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // The expected size shown once the estimates have settled after a change: at
    // least one new, then none for a few seconds. 0 when none came.
    static qint64 settledEstimate(QSignalSpy &shown)
    {
        if (!shown.wait(60000))
            return 0;
        while (shown.wait(3000)) {
        }
        return shown.last().first().toLongLong();
    }

private slots:
    void initTestCase()
    {
        ZGAppDelegate::initialize();
        QVERIFY(ZGLoadTestBundleInfo());
        QVERIFY(m_dir.isValid());
    }

    void aLimitTypedInTheSettingsPanelBoundsTheSavedGif()
    {
        ZGAppDelegate delegate;
        ZGMainWindowController *window = ZGLaunchMainWindow(delegate, QSize(1300, 900));
        QVERIFY(window);
        ZGDataManager &project = ZGDataManager::dataManager();

        // Six different photos: much larger as a GIF than the limit chosen below.
        QList<QUrl> photos;
        for (int i = 0; i < 6; ++i) {
            const QString file = m_dir.filePath(QStringLiteral("photo%1.jpg").arg(i));
            QVERIFY(ZGPhotoLikeImage(QSize(640, 480), 10 + i).save(file, "JPEG", 92));
            photos.append(QUrl::fromLocalFile(file));
        }
        window->openFiles(photos);
        QTRY_COMPARE(project.photoCount(), qint64(6));
        QTRY_VERIFY(!window->loadingController().isLoading());

        ZGSettingsViewController *settings = window->settingsVC();
        QTRY_VERIFY(settings->isVisible());
        ZGGifSizeOptionsView &options = *settings->sizeOptions();
        QSignalSpy shown(&options, &ZGGifSizeOptionsView::estimateShown);

        // The plain encoder, whose size options apply.
        auto *optimized = ZGControl<QCheckBox>(*settings, "cbOptimized");
        if (optimized->isChecked())
            QTest::mouseClick(optimized, Qt::LeftButton);
        QVERIFY(!project.optimized());
        const qint64 unlimitedBytes = settledEstimate(shown);
        const QString unlimited = options.estimateText();
        QVERIFY2(unlimitedBytes > 0 && unlimited.contains(ZGFormatFileSize(unlimitedBytes)), qPrintable(unlimited));

        // "Limit file size" first offers a service's preset; a size typed into the
        // list replaces it.
        auto *limit = ZGControl<QCheckBox>(options, "cbLimit");
        auto *presets = ZGControl<QComboBox>(options, "pubLimit");
        QVERIFY(!presets->isEnabled());
        QTest::mouseClick(limit, Qt::LeftButton);
        QVERIFY(presets->isEnabled());
        QCOMPARE(project.maxFileSize(), qint64(10'000'000));
        constexpr qint64 wanted = 50'000;
        QVERIFY2(unlimitedBytes > 2 * wanted, qPrintable(unlimited));
        QTest::mouseClick(presets->lineEdit(), Qt::LeftButton);
        QTest::keyClick(presets->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(presets->lineEdit(), QStringLiteral("50 KB"));
        QTest::keyClick(presets->lineEdit(), Qt::Key_Return);
        QCOMPARE(project.maxFileSize(), wanted);
        // The expected size moved with the settings: the limit now bounds it.
        const qint64 limitedBytes = settledEstimate(shown);
        const QString limited = options.estimateText();
        QVERIFY2(limitedBytes > 0 && limitedBytes <= wanted, qPrintable(limited));
        QVERIFY2(limited != unlimited && limited.contains(ZGFormatFileSize(limitedBytes)), qPrintable(limited));

        // Create: the progress sheet tells how the search goes until the export sheet shows.
        ZGExportWindowController *exportWC = delegate.exportWC();
        QStringList titles;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            ZGProcessingSheet *sheet = exportWC->processingSheet();
            if (sheet && sheet->isVisible() && (titles.isEmpty() || titles.last() != sheet->title()))
                titles.append(sheet->title());
        });
        watch.start(5);
        auto *createButton = window->findChild<QToolBar *>()->widgetForAction(
            window->findChild<QAction *>(QStringLiteral("tbiCreate")));
        ZGAlertAnswerer alerts;
        QTest::mouseClick(createButton, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(exportWC->isVisible(), 180000);
        watch.stop();
        QVERIFY(alerts.texts.isEmpty());
        // At least the start and two later steps of the search.
        QVERIFY2(titles.size() >= 3, qPrintable(titles.join(QStringLiteral(" | "))));

        QTest::mouseClick(exportWC->findChild<QPushButton *>(QStringLiteral("btSave")), Qt::LeftButton);
        const QString saved = m_dir.filePath(QStringLiteral("limited.gif"));
        QVERIFY(ZGAnswerSavePanel(*exportWC, saved));
        QTRY_VERIFY(QFileInfo::exists(saved));
        const qint64 bytes = QFileInfo(saved).size();
        QVERIFY2(bytes > 0 && bytes <= wanted, qPrintable(QString::number(bytes)));
        const ZGDecodedGif gif = ZGDecodeGif(saved);
        QVERIFY(gif.ok);
        QVERIFY(!gif.frames.isEmpty());

        exportWC->closeAction();
        project.removeAllPhotos();
    }
};

ZG_TEST_MAIN(TestSizeLimitExport)
#include "tst_sizelimitexport.moc"
