/*
 * End-to-end test of the main window's panels. It loads four copies of a synthetic photo and adds
 * a caption with Ctrl+T. It styles the caption in the text panel, sets its frame range and opacity
 * in the overlays panel, and applies a filter and two adjustments in the effects panel. It then
 * grabs the preview's composed canvas for every frame, saves a GIF through the export window and
 * save panel, and compares the decoded frames to the grabs by PSNR. The data, overlay and filter
 * managers are process-wide singletons, so the test empties them at its end.
 */
#include "ZGPanelTestSupport.h"
#include "ZGTestMain.h"
#include "ZGAlertAnswerer.h"
#include "ZGGifTestSupport.h"
#include "ZGLaunchedWindow.h"
#include "ZGSavePanelAnswer.h"
#include "ZGTestBundleInfo.h"
#include "ZGTestFixtures.h"

#include "App/ZGAppDelegate.h"
#include "Controls/ZGColorWell.h"
#include "Controls/ZGSegmentedControl.h"
#include "Effects/ZGFilterManager.h"
#include "Export/ZGExportWindowController.h"
#include "MainWindow/ZGEffectListModel.h"
#include "MainWindow/ZGEffectViewController.h"
#include "MainWindow/ZGLoadingController.h"
#include "MainWindow/ZGMainWindowController.h"
#include "MainWindow/ZGOverlaysViewController.h"
#include "MainWindow/ZGTextViewController.h"
#include "Model/ZGDataManager.h"
#include "Overlays/ZGOverlayManager.h"
#include "Overlays/ZGText.h"
#include "Preview/ZGOverlaysView.h"
#include "Preview/ZGPreview.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolBar>

// A caption styled through the text panel, timed and faded through the overlays
// panel, over frames coloured through the effects panel: the saved GIF shows each
// frame as the preview composed it. Set LOOPSMITH_SCREENSHOT_DIR to keep pictures
// of the window along the way.
class TestPanelsWorkflow : public QObject
{
    Q_OBJECT

private:
    // Holds the generated photo and the saved GIF; the directory and its files go away with the
    // test object.
    QTemporaryDir m_dir;

    static void enter(QLineEdit *field, const QString &text)
    {
        // Return after the paste makes the line edit emit returnPressed and editingFinished, so
        // the value is committed the way a user would commit it.
        ZGPasteInto(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    static void keys(QWidget *widget, Qt::Key key, int times)
    {
        // Focus goes to the widget first, so each key press reaches it as the focused control.
        widget->setFocus();
        for (int i = 0; i < times; ++i)
            QTest::keyClick(widget, key);
    }

    static void screenshot(QWidget *window, const char *name)
    {
        // With the variable unset or empty this does nothing; otherwise the window is rendered
        // into a pixmap and saved under the given file name.
        const QString dir = qEnvironmentVariable("LOOPSMITH_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            window->grab().save(QDir(dir).filePath(QString::fromLatin1(name)));
    }

private slots:
    void initTestCase()
    {
        ZGAppDelegate::initialize();
        QVERIFY(ZGLoadTestBundleInfo());
        // Every later step writes into this directory, so an invalid one stops the run here.
        QVERIFY(m_dir.isValid());
    }

    void aStyledCaptionAndAnEffectShowTheSameInThePreviewAndTheGif()
    {
        ZGAppDelegate delegate;
        ZGMainWindowController *window = ZGLaunchMainWindow(delegate, QSize(1300, 900));
        QVERIFY(window);
        auto *preview = dynamic_cast<ZGPreview *>(window->previewControl());
        QVERIFY(preview);
        ZGDataManager &project = ZGDataManager::dataManager();
        project.setOptimized(false);

        // Four frames of the same photo: the caption alone tells them apart.
        const QString photo = m_dir.filePath(QStringLiteral("photo.png"));
        QVERIFY(ZGPhotoLikeImage(QSize(640, 480), 3).save(photo));
        // The same URL four times gives four separate frames, one per copy.
        window->openFiles(QList<QUrl>(4, QUrl::fromLocalFile(photo)));
        // Loading is asynchronous: QTRY polls until all four frames are in and the loading
        // controller has finished, before any input is sent.
        QTRY_COMPARE(project.photoCount(), qint64(4));
        QTRY_VERIFY(!window->loadingController().isLoading());

        // Ctrl+T adds a caption and brings the text panel.
        preview->chooseNewSize(QSizeF(640, 480));
        // The progress sheet had the focus while the photos loaded.
        window->activateWindow();
        // A window shortcut such as Ctrl+T fires only for the active window, so the test waits for
        // activation before sending it.
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window->windowHandle(), Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(window->currentPanelTag(), ZGMainWindowController::TextPanel);
        ZGText *text = preview->editingTextOverlay();
        QVERIFY(text);
        ZGTextViewController *textPanel = window->textVC();
        QVERIFY(textPanel->isVisible());
        // The panel slides in by animation; its position reaches (0, 0) only once that has
        // finished.
        QTRY_COMPARE(textPanel->pos(), QPoint(0, 0)); // slid in
        QComboBox *family = ZGControl<QComboBox>(*textPanel, "pubFamily");
        // If the font is not installed, findText returns -1 and the family check further down
        // fails.
        ZGChooseItem(family, family->findText(QStringLiteral("DejaVu Sans")));
        enter(ZGControl<QLineEdit>(*textPanel, "tfFontSize"), QStringLiteral("56"));
        ZGControl<ZGColorWell>(*textPanel, "cwFontColor")->setColor(QColor(255, 214, 0));
        ZGControl<ZGColorWell>(*textPanel, "cwStrokeColor")->setColor(QColor(20, 30, 120));
        QTest::mouseClick(ZGControl<QCheckBox>(*textPanel, "cbShadow"), Qt::LeftButton);
        enter(ZGControl<QLineEdit>(*textPanel, "tfShadowOffset"), QStringLiteral("20"));
        enter(ZGControl<QLineEdit>(*textPanel, "tfShadowBlur"), QStringLiteral("3"));
        auto *alignment = ZGControl<ZGSegmentedControl>(*textPanel, "scAlignment");
        // Clicks the centre of the second segment (index 1) of the alignment control.
        QTest::mouseClick(alignment, Qt::LeftButton, {}, alignment->segmentRect(1).center());
        // QFontInfo reports the family that was actually resolved, so a substituted font shows up
        // as a mismatch.
        QCOMPARE(QFontInfo(ZGTextFormatAt(text->textStorage(), 0).font()).family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(ZGTextFormatAt(text->textStorage(), 0).font().pointSizeF(), 56.0);
        QVERIFY(text->isShadowEnabled());

        // The overlays panel slides in from the toolbar and times and fades the caption.
        QTest::mouseClick(window->findChild<QToolBar *>()->widgetForAction(
                              window->findChild<QAction *>(QStringLiteral("tbiOverlays"))),
                          Qt::LeftButton);
        ZGOverlaysViewController *overlaysPanel = window->overlayVC();
        QTRY_COMPARE(overlaysPanel->x(), 0);
        // The overlays panel must have picked up the caption being edited; the smart pointer is
        // compared by its raw pointer.
        QCOMPARE(overlaysPanel->selectingOverlay().get(), static_cast<ZGOverlay *>(text));
        ZGChooseItem(ZGControl<QComboBox>(*overlaysPanel, "pubStart"), 1);
        ZGChooseItem(ZGControl<QComboBox>(*overlaysPanel, "pubEnd"), 2);
        keys(ZGControl<QSlider>(*overlaysPanel, "slOpacity"), Qt::Key_PageDown, 4);
        // Item 1 of the start box gives start 2 and item 2 of the end box gives end 3: each value
        // is one more than the item index chosen.
        QCOMPARE(text->start(), qint64(2));
        QCOMPARE(text->end(), qint64(3));
        // Four PageDown presses end at 0.6, held in float precision, so the expected value is the
        // float 0.6 widened to double.
        QCOMPARE(text->opacity(), double(0.6f));
        // Index 1 is the first frame in the caption's range; the 100 ms wait lets it paint before
        // the screenshot.
        preview->showFrameAtIndex(1);
        QTest::qWait(100);
        screenshot(window, "panels-text.png");

        // An effect and two adjustments.
        QTest::mouseClick(window->findChild<QAbstractButton *>(QStringLiteral("btEffect")), Qt::LeftButton);
        ZGEffectViewController *effects = window->effectVC();
        QTRY_VERIFY(effects->isVisible() && effects->x() == 0);
        QListView *grid = effects->ibvFilter();
        const QModelIndex vintage = effects->filterItems()->index(4, 0);
        // The item has a valid rectangle only once the grid has laid it out; clicking before that
        // would miss it.
        QTRY_VERIFY(grid->visualRect(vintage).isValid());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(vintage).center());
        // Row 4 of the grid's model selects filter index 3, so grid rows run one ahead of filter
        // indices.
        QCOMPARE(ZGFilterManager::filterManager().filterIndex(), qint64(3));
        keys(effects->slider(ZGAdjustment::Exposure), Qt::Key_Right, 4);
        keys(effects->slider(ZGAdjustment::Saturation), Qt::Key_PageUp, 1);
        // Waits until the filter model reports complete before any frame is grabbed.
        QTRY_VERIFY(effects->filterItems()->isComplete());

        // The preview's own composed frames, without the selection handles.
        preview->setEditingOverlay(nullptr);
        const QRect canvasRect = preview->overlaysView()->renderFrame().toRect();
        // At 640 x 480 the canvas is shown at scale 1, so grabbed pixels line up one-to-one with
        // the GIF's pixels.
        QCOMPARE(canvasRect.size(), QSize(640, 480));
        QList<QImage> shown;
        for (qint64 i = 0; i < 4; ++i) {
            preview->showFrameAtIndex(i);
            // 200 ms per frame lets the newly shown frame paint before it is grabbed.
            QTest::qWait(200);
            // Grabs and decoded frames are both converted to ARGB32, so PSNR compares like with
            // like.
            shown.append(preview->grab(canvasRect).toImage().convertToFormat(QImage::Format_ARGB32));
            if (i == 1)
                screenshot(window, "panels-effect.png");
        }

        auto *createButton = window->findChild<QToolBar *>()->widgetForAction(
            window->findChild<QAction *>(QStringLiteral("tbiCreate")));
        QTest::mouseClick(createButton, Qt::LeftButton);
        ZGExportWindowController *exportWC = delegate.exportWC();
        // Allows 20 s, longer than QTRY's default 5 s, for the export window to appear.
        QTRY_VERIFY_WITH_TIMEOUT(exportWC->isVisible(), 20000);
        // Made before Save, so any alert raised during the export is recorded; the check after the
        // file appears expects none.
        ZGAlertAnswerer alerts;
        QTest::mouseClick(exportWC->findChild<QPushButton *>(QStringLiteral("btSave")), Qt::LeftButton);
        const QString saved = m_dir.filePath(QStringLiteral("styled.gif"));
        QVERIFY(ZGAnswerSavePanel(*exportWC, saved));
        QTRY_VERIFY(QFileInfo::exists(saved));
        QVERIFY(alerts.texts.isEmpty());
        if (const QString dir = qEnvironmentVariable("LOOPSMITH_SCREENSHOT_DIR"); !dir.isEmpty()) {
            // QFile::copy does not overwrite an existing file, so the older copy is removed first.
            QFile::remove(QDir(dir).filePath(QStringLiteral("panels.gif")));
            QFile::copy(saved, QDir(dir).filePath(QStringLiteral("panels.gif")));
        }

        const ZGDecodedGif gif = ZGDecodeGif(saved);
        QVERIFY(gif.ok);
        // One GIF frame per photo.
        QCOMPARE(gif.frames.size(), 4);
        for (int i = 0; i < 4; ++i) {
            const QImage written = ZGShownFrames(gif).at(i).convertToFormat(QImage::Format_ARGB32);
            const double psnr = ZGPsnr(shown.at(i), written);
            // Every written frame must stay within 32 dB PSNR of what the preview showed; the
            // message names the failing frame and its score.
            QVERIFY2(psnr >= 32, qPrintable(QStringLiteral("frame %1: PSNR %2 dB").arg(i).arg(psnr)));
        }
        // The caption shows in frames 2 and 3 only.
        const QRect caption = text->frame().toRect().intersected(QRect(0, 0, 640, 480));
        const auto region = [&](int i) { return ZGShownFrames(gif).at(i).convertToFormat(QImage::Format_ARGB32).copy(caption); };
        // Frames 0 and 3 lie outside the caption's range and match each other; frame 1 differs
        // from frame 0 in that area; frames 1 and 2 both carry the caption and match.
        QVERIFY(ZGPsnr(region(0), region(3)) > 40);
        QVERIFY(ZGPsnr(region(0), region(1)) < 25);
        QVERIFY(ZGPsnr(region(1), region(2)) > 40);
        // The effect reached the GIF: the plain photo differs.
        const QImage plain = QImage(photo).convertToFormat(QImage::Format_ARGB32);
        // The untouched photo scores below 30 dB against the first frame, so the filter and
        // adjustments changed the exported pixels.
        QVERIFY(ZGPsnr(plain, ZGShownFrames(gif).at(0).convertToFormat(QImage::Format_ARGB32)) < 30);

        // The singletons are emptied so that a later test starts with no photos, no overlays and
        // no filter.
        exportWC->closeAction();
        project.removeAllPhotos();
        ZGOverlayManager::overlayManager().removeAllOverlays();
        ZGFilterManager::filterManager().resetFilter();
    }
};

ZG_TEST_MAIN(TestPanelsWorkflow)
#include "tst_panelsworkflow.moc"
