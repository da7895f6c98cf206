/*
 * Tests how the main window loads photos. It covers order, expansion of GIFs into frames, the
 * single alert for skipped files, the progress sheet and its cancel, keeping the global thread
 * pool free, stopping when the window closes, the question asked at 300 frames, drops, files named
 * at launch and the open panel. initTestCase writes the fixture files once. init empties the
 * shared project and clears its changed flag before each test function. Loading is asynchronous,
 * so the tests wait on the window's loadingFinished signal, mostly through load().
 */
#include "ZGAlertAnswerer.h"
#include "ZGTestMain.h"
#include "ZGTestFixtures.h"

#include "App/ZGAppDelegate.h"
#include "MainWindow/ZGFrameStrip.h"
#include "MainWindow/ZGLoadingController.h"
#include "MainWindow/ZGMainWindowController.h"
#include "Shared/ZGProcessingSheet.h"
#include "Model/ZGDataManager.h"
#include "Model/ZGProjectChanged.h"
#include "Platform/ZGStrings.h"

#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>

class TestPhotoLoading : public QObject
{
    Q_OBJECT

private:
    // Fixture files written once in initTestCase and shared by every test function.
    QTemporaryDir m_dir;

    QString file(const QString &name) const { return m_dir.filePath(name); }
    QUrl url(const QString &name) const { return QUrl::fromLocalFile(file(name)); }

    static ZGDataManager &project() { return ZGDataManager::dataManager(); }

    // Lists the paths of the project's items in frame order; the tests compare it against the
    // expected load result.
    static QStringList projectPaths()
    {
        QStringList paths;
        for (qint64 i = 0; i < project().photoCount(); ++i)
            paths << project().itemAtIndex(i)->path();
        return paths;
    }

    // Loads and waits until the completion steps have run.
    static bool load(ZGMainWindowController &window, const QList<QUrl> &urls)
    {
        // The spy is made before loading starts, so a loadingFinished emitted during
        // addItemsFromURLs is not missed.
        QSignalSpy finished(&window, &ZGMainWindowController::loadingFinished);
        window.addItemsFromURLs(urls);
        // False if loading has not finished within 20 s.
        return finished.wait(20000);
    }

    // A drag that enters the window and is dropped there.
    static void dropOn(QWidget &window, QMimeData &data)
    {
        // The drop is sent only after the drag-enter event has been accepted; a widget that
        // refuses the enter also refuses the drop.
        const QPoint at(10, 10);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        // A failing QVERIFY returns from this helper only; the calling test is marked failed but
        // goes on running.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &drop);
        QVERIFY(drop.isAccepted());
    }

    // Adds items straight to the model, with no loader, sheet or alert, to set up a starting frame
    // count.
    void fillProject(qint64 count)
    {
        for (qint64 i = 0; i < count; ++i)
            project().addItem(ZGImageBrowserItem::forFile(file("a.png")));
    }

private slots:
    void initTestCase()
    {
        ZGAppDelegate::initialize();
        // Windows are destroyed between tests; without this, closing the last one would quit the
        // application.
        QApplication::setQuitOnLastWindowClosed(false);
        QVERIFY(m_dir.isValid());
        QVERIFY(ZGWriteSolidImage(file("a.png"), QSize(8, 6), Qt::red));
        QVERIFY(ZGWriteSolidImage(file("b.jpg"), QSize(8, 6), Qt::blue));
        // A three-frame and a two-frame GIF; the second has an upper-case extension.
        QVERIFY(ZGWriteTestGif(file("cat.gif"), {Qt::red, Qt::green, Qt::blue}, QSize(4, 4)));
        QVERIFY(ZGWriteTestGif(file("dog.GIF"), {Qt::red, Qt::green}, QSize(4, 4)));
        {
            // The inner scope destroys the painter and then the writer, which finishes the PDF
            // before the text file is written.
            QPdfWriter pdf(file("doc.PDF"));
            QPainter painter(&pdf);
            painter.drawText(100, 100, "page");
        }
        QFile text(file("notes.txt"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a picture");
    }

    void init()
    {
        project().removeAllPhotos();
        // Clears the changed flag so each test can check whether loading set it.
        ZGSetProjectChanged(false);
    }

    void loadsFilesInOrderAndSelectsTheLastFrame()
    {
        ZGMainWindowController window;
        window.show();
        QVERIFY(window.isStartViewShowing());
        // Mixes readable pictures with a text file, a remote URL and a missing file.
        QVERIFY(load(window, {url("a.png"), url("cat.gif"), url("notes.txt"), url("doc.PDF"), url("dog.GIF"),
                              QUrl("https://example.org/x.png"), url("missing.jpg"), url("b.jpg")}));

        // GIF pictures become frames of their own; an upper-case .GIF stays one frame.
        const QString cat = file("cat.gif");
        // The text file, the remote URL and the missing file are left out; cat.gif expands to
        // three frames; the PDF stays one item. That leaves 7 items.
        QCOMPARE(projectPaths(), QStringList({file("a.png"), cat + "/cat_frame01", cat + "/cat_frame02",
                                              cat + "/cat_frame03", file("doc.PDF"), file("dog.GIF"),
                                              file("b.jpg")}));
        // Index 2 is cat's second frame: expanded frames are held as decoded 4 x 4 pictures.
        QCOMPARE(project().itemAtIndex(2)->repType(), ZGImageRepType::CGImage);
        QCOMPARE(project().itemAtIndex(2)->cgimage().size(), QSize(4, 4));
        // Titles count from 1, so the item at index 6 is titled "7".
        QCOMPARE(project().itemAtIndex(6)->title(), QStringLiteral("7"));
        // After loading, only the last frame (index 6) is selected.
        QCOMPARE(window.selectionIndexes(), std::set<qint64>{6});
        QCOMPARE(window.frameStrip()->model()->rowCount(), 7);
        QVERIFY(!window.isStartViewShowing());
        QVERIFY(!window.loadingController().processingWindow()->isVisible());
        // Adding frames marks the project changed.
        QVERIFY(ZGProjectChanged());
    }

    void unreadableFilesAreNamedInOneAlertAndGiveNoFrame_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("dropped") << "drop";
        QTest::newRow("named on the command line") << "open";
        QTest::newRow("chosen in the open panel") << "load";
    }

    void unreadableFilesAreNamedInOneAlertAndGiveNoFrame()
    {
        QFETCH(QString, way);
        QFile empty(file("x.jpg"));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        QFile text(file("y.png"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("this is text, not a picture\n");
        text.close();
        // Only a header claiming 20000 x 20000 pixels, which is 400 megapixels.
        QVERIFY(ZGWritePngHeader(file("huge.png"), QSize(20000, 20000)));
        const QList<QUrl> urls{url("x.jpg"), url("y.png"), url("gone.png"), url("huge.png"), url("a.png")};

        ZGMainWindowController window;
        window.show();
        ZGAlertAnswerer answerer;
        QSignalSpy finished(&window, &ZGMainWindowController::loadingFinished);
        // Each data row reaches the loader another way: a drop, openFiles, or addItemsFromURLs
        // directly.
        if (way == "drop") {
            QMimeData data;
            data.setUrls(urls);
            dropOn(window, data);
        } else if (way == "open") {
            window.openFiles(urls);
        } else {
            window.addItemsFromURLs(urls);
        }
        QVERIFY(finished.wait(20000));
        // Of the five URLs only a.png gives a frame.
        QCOMPARE(projectPaths(), QStringList{file("a.png")});
        // QTRY because the alert can come after loadingFinished; exactly one alert is shown for
        // all skipped files.
        QTRY_COMPARE(answerer.texts, QStringList{ZGLocalizedString("PhotoSkipped")});
        QCOMPARE(answerer.informativeTexts.size(), 1);
        const QString named = answerer.informativeTexts.first();
        for (const char *name : {"x.jpg", "y.png", "gone.png"})
            QVERIFY2(named.contains(QDir::toNativeSeparators(file(name)) + u'\n'), qPrintable(named));
        // A picture past the largest decoded is said to be too large, with the limit.
        QVERIFY2(named.contains(QDir::toNativeSeparators(file("huge.png"))
                                + QStringLiteral(" — too large: 20000 × 20000 pixels (pictures of up to 134 megapixels")),
                 qPrintable(named));
        QVERIFY(!named.contains(file("a.png")));
        // The frame strip agrees with the model.
        QCOMPARE(window.frameStrip()->model()->rowCount(), 1);
    }

    void loadingOnlyUnreadableFilesLeavesTheProjectEmptyAndUnchanged()
    {
        ZGMainWindowController window;
        window.show();
        QVERIFY(load(window, {url("notes.txt"), url("missing.png")}));
        // No readable file, so no frame; the start view stays and the project is not marked
        // changed.
        QCOMPARE(project().photoCount(), 0);
        QVERIFY(window.isStartViewShowing());
        QVERIFY(!ZGProjectChanged());
    }

    void theSheetShowsWhileLoadingAndCancelKeepsFramesAdded()
    {
        ZGMainWindowController window;
        window.show();
        ZGProcessingSheet *sheet = window.loadingController().processingWindow();
        // Cancel as soon as the first frame is in: the loader waits for that addition.
        bool sheetWasUp = false;
        // Runs on every insertion but acts only when the first frame has arrived, clicking Cancel
        // from inside that insertion.
        connect(window.frameStrip()->model(), &QAbstractItemModel::rowsInserted, this, [&] {
            if (project().photoCount() != 1)
                return;
            sheetWasUp = sheet->isVisible() && sheet->isModal() && sheet->canCancel();
            QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
        });
        QVERIFY(load(window, {url("cat.gif"), url("a.png")}));
        QVERIFY(sheetWasUp);
        // Cancel keeps the one frame already added and stops before cat's other frames and a.png.
        QCOMPARE(projectPaths(), QStringList{file("cat.gif") + "/cat_frame01"});
        QVERIFY(window.loadingController().processCanceled());
        QVERIFY(!sheet->isVisible());
        // After cancelling, the single added frame is selected.
        QCOMPARE(window.selectionIndexes(), std::set<qint64>{0});
    }

    void aWaitingLoaderLeavesTheGlobalPoolFree()
    {
        ZGMainWindowController window;
        window.show();
        // The toolkit paints large pictures in parallel on the global pool and the
        // UI thread waits for that work; a loader holding a global thread while it
        // waits for the UI thread would stall painting, or hang it on one core.
        bool globalPoolDrained = false;
        connect(window.frameStrip()->model(), &QAbstractItemModel::rowsInserted, this, [&] {
            if (project().photoCount() == 1)
                globalPoolDrained = QThreadPool::globalInstance()->waitForDone(2000);
        });
        QVERIFY(load(window, {url("cat.gif")}));
        QVERIFY(globalPoolDrained);
    }

    void closingTheWindowWhileLoadingStopsTheLoader()
    {
        auto window = std::make_unique<ZGMainWindowController>();
        window->show();
        // The first addition arrives only once the window is gone.
        window->addItemsFromURLs(QList<QUrl>(50, url("cat.gif")));
        // Destroys the window straight after loading starts.
        window.reset();
        // Fewer than 150 frames shows the loader stopped.
        QVERIFY(project().photoCount() < 150);
        // The global pool must also be left with no running work.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
    }

    void escapeOnTheSheetCancels()
    {
        ZGMainWindowController window;
        window.show();
        // The third argument says whether the sheet offers cancelling.
        window.showProcessingView(true, "Working", false);
        ZGProcessingSheet *sheet = window.loadingController().processingWindow();
        sheet->reject(); // Escape while cancelling is not offered does nothing
        QVERIFY(sheet->isVisible());
        QVERIFY(!window.loadingController().processCanceled());
        // Shown again with cancelling offered, Escape hides the sheet and records the cancel.
        window.showProcessingView(true, "Working", true);
        sheet->reject();
        QVERIFY(!sheet->isVisible());
        QVERIFY(window.loadingController().processCanceled());
    }

    void askingBeforeTheProjectGrowsPast300_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("after");
        const QString go = ZGLocalizedString("Continue");
        const QString stop = ZGLocalizedString("Stop");
        // 299 plus three files gives 302 after one question answered Continue.
        QTest::newRow("299, continue") << 299 << go << 1 << 302;
        // With Stop, the first file brings the project to 300 and loading stops when the question
        // comes before the next.
        QTest::newRow("299, stop after the 300th") << 299 << stop << 1 << 300;
        // Already at 300: the question comes before the first file, so nothing is added.
        QTest::newRow("300, asked before the first") << 300 << stop << 1 << 300;
        // Already past 300: no question and all three are added, giving 304.
        QTest::newRow("301, never asked") << 301 << stop << 0 << 304;
    }

    void askingBeforeTheProjectGrowsPast300()
    {
        QFETCH(int, before);
        QFETCH(QString, answer);
        QFETCH(int, questions);
        QFETCH(int, after);
        fillProject(before);
        ZGMainWindowController window;
        window.show();
        ZGAlertAnswerer answerer(answer);
        QVERIFY(load(window, {url("a.png"), url("b.jpg"), url("a.png")}));
        QCOMPARE(answerer.texts.size(), questions);
        if (questions)
            QCOMPARE(answerer.texts.first(), ZGLocalizedString("PhotoListNoCapacityPro"));
        QCOMPARE(project().photoCount(), after);
        // The last frame is selected whatever the answer.
        QCOMPARE(window.selectionIndexes(), std::set<qint64>{after - 1});
    }

    void theQuestionComesOncePerSheetShowing()
    {
        fillProject(300);
        ZGMainWindowController window;
        window.show();
        // The answerer clicks Continue for whatever question comes.
        ZGAlertAnswerer answerer(ZGLocalizedString("Continue"));
        window.showProcessingView(true, "Video", true);
        QVERIFY(window.addItem(ZGImageBrowserItem::forFile(file("a.png"))));
        QVERIFY(window.addItem(ZGImageBrowserItem::forFile(file("a.png"))));
        // Two additions past 300 during one sheet showing bring a single question.
        QCOMPARE(answerer.texts.size(), 1);
        answerer.setButtonText(ZGLocalizedString("Stop"));
        window.showProcessingView(true, "Video", true);
        QVERIFY(window.loadingController().continued()); // 302 frames: past the limit already
        // Hides the sheet so the window ends with no sheet up.
        window.showProcessingView(false, QString(), false);
    }

    void filesDroppedOnTheWindowOrNamedAtLaunch()
    {
        QFile movie(file("clip.mp4"));
        QVERIFY(movie.open(QIODevice::WriteOnly));
        movie.write("not really a movie");
        movie.close();
        ZGMainWindowController window;
        window.show();
        QString openedMovie;
        // Records the path instead of opening a video window.
        window.setVideoHandler([&](const QString &path) { openedMovie = path; });

        QMimeData data;
        data.setUrls({url("a.png"), url("clip.mp4"), url("b.jpg")});
        QSignalSpy finished(&window, &ZGMainWindowController::loadingFinished);
        dropOn(window, data);
        QVERIFY(finished.wait(20000));
        // In a mixed drop only the photos load; the movie is not passed to the handler.
        QCOMPARE(projectPaths(), (QStringList{file("a.png"), file("b.jpg")}));
        QVERIFY(openedMovie.isEmpty()); // photos come first; the movie is left out

        data.setUrls({url("clip.mp4")});
        dropOn(window, data);
        // A movie dropped alone goes to the handler, and the window keeps its path.
        QCOMPARE(openedMovie, file("clip.mp4"));
        QCOMPARE(window.videoPath(), file("clip.mp4"));

        // The video window reports a movie named at launch that it cannot read; the
        // photos named with it still load.
        window.setVideoHandler(nullptr);
        ZGAlertAnswerer answerer;
        QSignalSpy loaded(&window, &ZGMainWindowController::loadingFinished);
        window.openFiles({url("clip.mp4"), url("a.png")});
        QVERIFY(loaded.wait(20000));
        // The video window's alert names the file that cannot be opened; a.png still loads,
        // bringing the project from 2 to 3 frames.
        QTRY_COMPARE(answerer.texts, QStringList{ZGLocalizedString("VideoCannotOpen").arg("clip.mp4")});
        QCOMPARE(project().photoCount(), 3);
    }

    void theOpenPanelLoadsTheChosenPhotos()
    {
        ZGMainWindowController window;
        window.show();
        // Opens a window-modal QFileDialog as a child of the window, so findChild can reach it.
        window.loadPhotoAction();
        auto *panel = window.findChild<QFileDialog *>();
        QVERIFY(panel);
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->windowModality(), Qt::WindowModal);
        QCOMPARE(panel->fileMode(), QFileDialog::ExistingFiles);
        QVERIFY(panel->nameFilters().join(' ').contains("*.png"));
        QSignalSpy finished(&window, &ZGMainWindowController::loadingFinished);
        panel->setDirectory(m_dir.path());
        panel->selectFile("b.jpg");
        // accept is a slot, so it can be called by name as a click on the open button would.
        QVERIFY(QMetaObject::invokeMethod(panel, "accept"));
        QVERIFY(finished.wait(20000));
        QCOMPARE(projectPaths(), QStringList{file("b.jpg")});
    }
};

ZG_TEST_MAIN(TestPhotoLoading)
#include "tst_photoloading.moc"
