#include "ZGTestMain.h"
#include "ZGAlertAnswerer.h"
#include "ZGGifTestSupport.h"
#include "ZGSavePanelAnswer.h"
#include "ZGTestBundleInfo.h"
#include "ZGTestFixtures.h"

#include "App/ZGAppDelegate.h"
#include "Export/ZGExportWindowController.h"
#include "MainWindow/ZGLoadingController.h"
#include "MainWindow/ZGMainWindowController.h"
#include "Model/ZGDataManager.h"
#include "Overlays/ZGImage.h"
#include "Overlays/ZGOverlayManager.h"
#include "Overlays/ZGStickerViewController.h"
#include "Overlays/ZGText.h"
#include "Preview/ZGOverlaysView.h"
#include "Preview/ZGPreview.h"

#include <QAction>
#include <QFrame>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>

// The whole path a user takes in the real window: photos in, a text and a sticker
// added, moved, resized and turned with the pointer, Create pressed and the GIF
// saved. The saved GIF shows what the preview showed.
//
// Pointer events go to the main window's QWindow, so they reach the preview through
// every view on top of it, as a user's would.
class TestWorkflow : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    ZGMainWindowController *m_window = nullptr;
    ZGPreview *m_preview = nullptr;

    // The window point of a canvas point (the preview shows the canvas at scale 1).
    QPoint at(QPointF canvas) const
    {
        const QPointF inPreview = m_preview->overlaysView()->renderFrame().topLeft() + canvas;
        return m_preview->mapTo(m_window, inPreview.toPoint());
    }

    void drag(QPoint from, QPoint to)
    {
        QWindow *window = m_window->windowHandle();
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        const QPoint step = (to - from) / 4;
        for (int i = 1; i < 4; ++i)
            QTest::mouseMove(window, from + step * i);
        QTest::mouseMove(window, to);
        QTest::mouseRelease(window, Qt::LeftButton, {}, to);
    }

    static QList<std::shared_ptr<ZGOverlay>> overlays() { return ZGOverlayManager::overlayManager().overlays(); }

private slots:
    void initTestCase()
    {
        ZGAppDelegate::initialize();
        QVERIFY(ZGLoadTestBundleInfo());
        QVERIFY(m_dir.isValid());
    }

    void photosTextAndStickerBecomeTheSavedGif()
    {
        ZGAppDelegate delegate;
        delegate.applicationWillFinishLaunching();
        delegate.applicationDidFinishLaunching();
        m_window = delegate.mainWC();
        m_window->resize(1100, 760);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        m_preview = dynamic_cast<ZGPreview *>(m_window->previewControl());
        QVERIFY(m_preview);
        ZGDataManager &project = ZGDataManager::dataManager();
        project.setOptimized(false);

        // Photos, as if dropped on the window.
        QList<QUrl> photos;
        for (int i = 0; i < 3; ++i) {
            const QString file = m_dir.filePath(QStringLiteral("photo%1.jpg").arg(i));
            QVERIFY(ZGPhotoLikeImage(QSize(640, 480), i).save(file, "JPEG", 92));
            photos.append(QUrl::fromLocalFile(file));
        }
        m_window->openFiles(photos);
        QTRY_COMPARE(project.photoCount(), qint64(3));
        QTRY_VERIFY(!m_window->loadingController().isLoading());
        QCOMPARE(m_preview->overlaysView()->scaleSize(), QSizeF(1, 1));

        // A text, moved towards the top left.
        m_window->addTextAction();
        QCOMPARE(overlays().size(), 1);
        const std::shared_ptr<ZGOverlay> text = overlays().constFirst();
        QCOMPARE(text->kind(), ZGOverlayKind::Text);
        const QRectF textStart = text->frame();
        drag(at(textStart.center()), at(textStart.center() - QPointF(20, 70)));
        QCOMPARE(text->frame().topLeft(), textStart.topLeft() - QPointF(20, 70));

        // A sticker chosen in the picker under the toolbar button.
        auto *stickerButton = m_window->findChild<QToolBar *>()->widgetForAction(
            m_window->findChild<QAction *>(QStringLiteral("tbiSticker")));
        QVERIFY(stickerButton);
        QTest::mouseClick(stickerButton, Qt::LeftButton);
        ZGStickerViewController *picker = m_window->stickerViewController();
        QTRY_VERIFY(picker->popover() && picker->popover()->isVisible());
        QListView *grid = picker->ibvStickers();
        const QModelIndex first = grid->model()->index(0, 0);
        QTRY_VERIFY(grid->visualRect(first).isValid());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(first).center());
        QTRY_COMPARE(overlays().size(), 2);
        const std::shared_ptr<ZGOverlay> sticker = overlays().constFirst();
        QCOMPARE(sticker->kind(), ZGOverlayKind::Image);
        QVERIFY(sticker->isSelected());

        // Moved to the right, made larger by its bottom-right handle, then turned.
        const QRectF placed = sticker->frame();
        drag(at(placed.center()), at(placed.center() + QPointF(70, 30)));
        QRectF frame = sticker->frame();
        QCOMPARE(frame.size(), placed.size());
        drag(at(frame.bottomRight()), at(frame.bottomRight() + QPointF(20, 12)));
        QVERIFY(sticker->frame().width() > frame.width());
        QCOMPARE(sticker->frame().width() / sticker->frame().height(), frame.width() / frame.height());
        frame = sticker->frame();
        // At scale 1 the tracker's space is the canvas's.
        const QPointF handle = sticker->tracker().positionOfNode(ZGTracker::RotateNode);
        drag(at(handle), at(handle + QPointF(45, 10)));
        QVERIFY2(sticker->angle() > 0.2 && sticker->angle() < 1.2, qPrintable(QString::number(sticker->angle())));

        // A click on bare canvas leaves nothing selected, so the preview shows no handles.
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, at(QPointF(4, 236)));
        QVERIFY(!sticker->isSelected() && !text->isSelected());
        QTest::qWait(50);
        const QRect canvasRect = m_preview->overlaysView()->renderFrame().toRect();
        const QImage shown = m_preview->grab(canvasRect).toImage().convertToFormat(QImage::Format_ARGB32);
        const qint64 shownFrame = m_preview->currentFrameIndex();

        // Create, then Save.
        auto *createButton = m_window->findChild<QToolBar *>()->widgetForAction(
            m_window->findChild<QAction *>(QStringLiteral("tbiCreate")));
        QTest::mouseClick(createButton, Qt::LeftButton);
        ZGExportWindowController *exportWC = delegate.exportWC();
        QTRY_VERIFY_WITH_TIMEOUT(exportWC->isVisible(), 20000);
        ZGAlertAnswerer alerts;
        QTest::mouseClick(exportWC->findChild<QPushButton *>(QStringLiteral("btSave")), Qt::LeftButton);
        const QString saved = m_dir.filePath(QStringLiteral("result.gif"));
        QVERIFY(ZGAnswerSavePanel(*exportWC, saved));
        QTRY_VERIFY(QFileInfo::exists(saved));
        QVERIFY(alerts.texts.isEmpty());

        const ZGDecodedGif gif = ZGDecodeGif(saved);
        QVERIFY(gif.ok);
        QCOMPARE(gif.frames.size(), 3);
        QCOMPARE(gif.screenSize, project.frameSize().toSize());
        // What a viewer shows: the plain GIF may store only what changed between frames.
        const QImage written = ZGShownFrames(gif).at(int(shownFrame)).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(written.size(), shown.size());
        const double psnr = ZGPsnr(shown, written);
        QVERIFY2(psnr > 30, qPrintable(QStringLiteral("PSNR %1 dB").arg(psnr)));
        // The turned sticker's centre shows the same in both.
        const QPoint centre = sticker->frame().center().toPoint();
        QCOMPARE(ZGPsnr(shown.copy(QRect(centre - QPoint(20, 20), QSize(40, 40))),
                        written.copy(QRect(centre - QPoint(20, 20), QSize(40, 40))))
                     > 28,
                 true);

        exportWC->closeAction();
        project.removeAllPhotos();
        ZGOverlayManager::overlayManager().removeAllOverlays();
    }
};

ZG_TEST_MAIN(TestWorkflow)
#include "tst_workflow.moc"
