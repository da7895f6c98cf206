/*
 * Tests the export sheet end to end against the shared project. The covered paths are writing the
 * temporary GIF and previewing it, saving through an answered save panel, failed copies and
 * injected disk faults, the save-info sheet and its preference, the main window's close question,
 * cancelling while a write runs, and meeting a file-size limit. initTestCase fills the project
 * with three solid 64×48 frames and sends file URLs to the openUrl slot, where revealed folders
 * are recorded. init marks the project changed before each test so that the next export writes a
 * new GIF. Tests count the GIFs in the temporary folder before and after a run to see whether a
 * write left a file. KeptFrames puts the project's frames, size and limit back when a test ends,
 * and CreateRun sets up one sheet that starts writing at once.
 */
#include "ZGTestMain.h"
#include "ZGAlertAnswerer.h"
#include "ZGSavePanelAnswer.h"
#include "ZGTestBundleInfo.h"

#include "App/ZGAppDelegate.h"
#include "Export/ZGExportWindowController.h"
#include "Export/ZGFileSizeText.h"
#include "Export/ZGPreferencesWindowController.h"
#include "Export/ZGSaveInfoWindowController.h"
#include "MainWindow/ZGMainWindowController.h"
#include "Shared/ZGProcessingSheet.h"
#include "Model/ZGDataManager.h"
#include "Model/ZGProjectChanged.h"
#include "Platform/ZGPreferences.h"
#include "Platform/ZGServices.h"
#include "Platform/ZGStrings.h"
#include "Platform/ZGUserDefaults.h"
#include "Preview/ZGAnimatedView.h"
#include "ZGTestFixtures.h"
#include "ZGWriteFaults.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <condition_variable>
#include <memory>
#include <mutex>

// Holds the GIF writer on its composing thread before one frame until released.
class WriterGate
{
public:
    // Called on the writer thread: it records that the writer arrived, then blocks until release.
    // The predicate form copes with spurious wakeups and with a release that came before the wait.
    void hold()
    {
        std::unique_lock lock(m_mutex);
        m_reached = true;
        m_changed.wait(lock, [this] { return m_released; });
    }
    // The test thread polls this. It is true only after the writer has arrived and before it is
    // released.
    bool isHolding()
    {
        const std::lock_guard lock(m_mutex);
        return m_reached && !m_released;
    }
    // The flag is set under the lock and the notify happens after it is dropped. Because the flag
    // stays set, any later hold returns at once.
    void release()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_reached = false;
    bool m_released = false;
};

class TestExportSheet : public QObject
{
    Q_OBJECT

public slots:
    // Receives the folders the application asks the desktop to open.
    void openUrl(const QUrl &url) { m_opened.append(url); }

private:
    // One folder serves the whole test case, holding the frames and every saved target. Its files
    // persist between tests, which is why a later test can remove and restore frame1.png.
    QTemporaryDir m_dir;
    QList<QUrl> m_opened;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    static QByteArray contents(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static int writtenGifCount()
    {
        // Counts only .gif files directly in the temporary GIF folder, so comparing counts before
        // and after a run shows whether it wrote or left a file.
        return int(QDir(ZGTemporaryGifsFolder()).entryList({"*.gif"}, QDir::Files).size());
    }

    // Clicks Save on the sheet and picks file; true once the panel has closed.
    static bool saveAs(ZGExportWindowController &export_, const QString &file)
    {
        QTest::mouseClick(export_.findChild<QPushButton *>("btSave"), Qt::LeftButton);
        // False if the panel could not be answered; otherwise qWaitFor waits, five seconds by
        // default, for the panel to close.
        return ZGAnswerSavePanel(export_, file)
            && QTest::qWaitFor([&] { return !export_.savePanel(); });
    }

    // Clicks a check box on its box, where the user would.
    static void clickCheckBox(QCheckBox *box)
    {
        // x=8 falls on the check indicator rather than the label.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    }

    static QString yesText()
    {
        QMessageBox probe;
        // The Yes button's text is taken from a real message box, so alert answers match whatever
        // text the style and language give it.
        return probe.addButton(QMessageBox::Yes)->text();
    }

    static void setShowSaveInfo(bool show)
    {
        // The value comes before the key in this setter.
        ZGUserDefaults::standardUserDefaults().setBool(show, kShowSaveInfo);
    }

    // Keeps the project's frames, canvas size and size limit while a test changes
    // them, and puts them back when it goes.
    struct KeptFrames
    {
        // Members are initialised in declaration order, so project is bound before size and limit
        // read from it.
        ZGDataManager &project = ZGDataManager::dataManager();
        QList<ZGImageBrowserItemPtr> frames;
        QSizeF size = project.frameSize();
        qint64 limit = project.maxFileSize();

        KeptFrames()
        {
            // The frames are copied in order, so the destructor can restore the same sequence.
            for (qint64 i = 0; i < project.photoCount(); ++i)
                frames.append(project.itemAtIndex(i));
        }
        ~KeptFrames()
        {
            // Clears whatever the test left, then restores the size and limit before adding the
            // kept frames back in their old order.
            project.removeAllPhotos();
            project.setFrameSize(size);
            project.setMaxFileSize(limit);
            for (const ZGImageBrowserItemPtr &frame : frames)
                project.addItem(frame);
        }
    };

    // An export sheet over a window of its own, writing the GIF as it starts; answers
    // collects what it tells its handler, alerts what it says.
    struct CreateRun
    {
        // host is declared first, so it exists when it becomes export_'s parent and outlives
        // export_ when both are destroyed.
        QMainWindow host;
        ZGExportWindowController export_{&host};
        ZGAlertAnswerer alerts;
        QList<bool> answers;

        explicit CreateRun(std::function<void(qint64 position)> composeHook = {})
        {
            host.show();
            if (composeHook)
                export_.setComposeHook(std::move(composeHook));
            // Each answer records whether a GIF became available.
            export_.setHandler([this](bool available) { answers.append(available); });
            export_.createGIF();
        }
    };

    void openSheet(ZGExportWindowController &export_, QWidget &host)
    {
        export_.showInWindow(&host);
        // Showing the sheet starts a GIF write, so the tests check the GIF count only after this
        // wait.
        QTRY_VERIFY(export_.isVisible());
    }

private slots:
    void initTestCase()
    {
        // No session bus: revealing a file falls back to opening its folder.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        ZGAppDelegate::initialize();
        QVERIFY(ZGLoadTestBundleInfo());
        QDesktopServices::setUrlHandler("file", this, "openUrl");

        QVERIFY(m_dir.isValid());
        ZGDataManager &project = ZGDataManager::dataManager();
        project.setOptimized(false);
        // Three frames at 0.1 s each make the 00.30s total the sheet's tip must show.
        project.setFrameDelay(0.1);
        const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
        for (int i = 0; i < 3; ++i) {
            const QString frame = path(QString("frame%1.png").arg(i));
            QVERIFY(ZGWriteSolidImage(frame, QSize(64, 48), colours[i]));
            project.addItem(ZGImageBrowserItem::forFile(frame));
        }
    }

    // Removes the handler so the desktop services no longer call a test object that is being
    // destroyed.
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler("file"); }

    void init()
    {
        // Marking the project changed makes the next export write a fresh GIF instead of reusing
        // the last one.
        ZGSetProjectChanged(true); // a new state of the project: the next export writes
        setShowSaveInfo(false);
        m_opened.clear();
    }

    void sheetPlaysTheGifAndSavingTwiceWritesItOnce()
    {
        QMainWindow host;
        host.show();
        ZGExportWindowController export_(&host);
        ZGAlertAnswerer alerts;
        const int before = writtenGifCount();
        openSheet(export_, host);
        const QString gif = ZGDataManager::dataManager().gifPath();
        // Opening the sheet writes exactly one GIF.
        QCOMPARE(writtenGifCount(), before + 1);
        QCOMPARE(export_.imvPreview()->image(), gif);
        QCOMPARE(export_.imvPreview()->totalImageFrames(), quint64(3));
        QVERIFY2(export_.tipText().contains("00.30s"), qPrintable(export_.tipText()));
        // The sheet grows so that the GIF plays at its own size.
        QCOMPARE(export_.imvPreview()->imageFrame().size(), QSizeF(ZGDataManager::dataManager().frameSize()));

        const QString target = path("saved.gif");
        QVERIFY(saveAs(export_, target));
        // Saving copies the written GIF byte for byte.
        QCOMPARE(contents(target), contents(gif));
        QVERIFY(!ZGProjectChanged()); // a saved GIF counts as a saved project

        // Opening for writing truncates the target, so the second save must fill it again.
        QVERIFY(QFile(target).open(QIODevice::WriteOnly)); // emptied
        alerts.setButtonText(yesText()); // the panel asks before replacing
        QVERIFY(saveAs(export_, target));
        QCOMPARE(contents(target), contents(gif));
        QCOMPARE(ZGDataManager::dataManager().gifPath(), gif);
        // The project is unchanged since the first save, so the same GIF is copied again and no
        // new one is written.
        QCOMPARE(writtenGifCount(), before + 1);
        QCOMPARE(alerts.texts.size(), 1); // only the panel's replace question

        ZGUserDefaults &defaults = ZGUserDefaults::standardUserDefaults();
        const qint64 closings = defaults.integerForKey(ZGRateCountKey());
        QTest::mouseClick(export_.findChild<QPushButton *>("btClose"), Qt::LeftButton);
        QVERIFY(!export_.isVisible());
        QVERIFY(export_.imvPreview()->image().isEmpty());
        // Closing the sheet adds one to the rating count and clears the preview.
        QCOMPARE(defaults.integerForKey(ZGRateCountKey()), closings + 1);
    }

    void chosenNameGetsTheGifExtension()
    {
        QMainWindow host;
        host.show();
        ZGExportWindowController export_(&host);
        openSheet(export_, host);
        // A ".png" name is saved as ".gif", and no ".png" file is created.
        QVERIFY(saveAs(export_, path("picture.png")));
        QCOMPARE(contents(path("picture.gif")), contents(ZGDataManager::dataManager().gifPath()));
        QVERIFY(!QFileInfo::exists(path("picture.png")));
    }

    void failedCopyKeepsTheOldTargetAndTellsTheUser()
    {
        QMainWindow host;
        host.show();
        ZGExportWindowController export_(&host);
        ZGAlertAnswerer alerts;
        // A folder holding a file sits where the GIF would go.
        QVERIFY(QDir().mkpath(path("busy.gif")));
        QVERIFY(ZGWriteSolidImage(path("busy.gif/inside.png"), QSize(4, 4), Qt::black));
        const QByteArray inside = contents(path("busy.gif/inside.png"));
        setShowSaveInfo(true);
        openSheet(export_, host);
        // "busy.png" becomes "busy.gif", which is a folder, so the copy fails.
        QVERIFY(saveAs(export_, path("busy.png")));
        QTRY_COMPARE(alerts.texts.size(), 1);
        QVERIFY2(alerts.texts.first().contains(path("busy.gif")), qPrintable(alerts.texts.first()));
        // The failed copy leaves the folder and its file untouched.
        QCOMPARE(contents(path("busy.gif/inside.png")), inside);
        // The save-info sheet stays hidden even though it is enabled, because nothing was saved.
        QVERIFY(!export_.saveInfoWC()->isVisible());
        QVERIFY(ZGProjectChanged()); // nothing was saved
    }

    void faultsKeepTheUsersEarlierGif_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("disk full while writing the GIF") << "write";
        QTest::newRow("disk full while saving") << "save";
        QTest::newRow("folder read-only while saving") << "read-only";
    }

    // First a good GIF is saved as earlier.gif. One fault is then injected, and after it the
    // earlier file must be byte-identical and alone in its folder.
    void faultsKeepTheUsersEarlierGif()
    {
        QFETCH(QString, fault);
        QMainWindow host;
        host.show();
        ZGExportWindowController export_(&host);
        ZGAlertAnswerer alerts(yesText()); // the panel asks before replacing
        const QString folder = path("faults-" + fault);
        QVERIFY(QDir().mkpath(folder));
        const QString target = folder + "/earlier.gif";
        openSheet(export_, host);
        QVERIFY(saveAs(export_, target));
        const QByteArray earlier = contents(target);
        QVERIFY(earlier.startsWith("GIF89a"));

        QList<bool> answers;
        const auto writeGif = [&] {
            export_.setHandler([&](bool available) { answers.append(available); });
            export_.createGIF();
        };
        ZGSetProjectChanged(true); // the next export writes a new GIF
        const int gifs = writtenGifCount();
        const int alertsBefore = int(alerts.texts.size());
        if (fault == "write") {
            {
                // The size limit is in force only inside this block and lifts when the guard goes
                // out of scope.
                ZGFileSizeLimit full(64);
                QVERIFY(full.active());
                writeGif();
                // A failed write gives the handler false.
                QTRY_COMPARE(answers, QList<bool>{false});
            }
            QCOMPARE(alerts.texts.size(), alertsBefore + 1);
            QVERIFY2(alerts.texts.last().contains("could not be written"), qPrintable(alerts.texts.last()));
            // A failed write leaves no GIF path in the project.
            QVERIFY(ZGDataManager::dataManager().gifPath().isEmpty());
            QCOMPARE(writtenGifCount(), gifs); // nothing half-written is left behind
            // Space is back: the next export writes.
            writeGif();
            QTRY_COMPARE(answers, (QList<bool>{false, true}));
        } else {
            writeGif();
            // Here the GIF is written while there is space, and only the copy to the target meets
            // the fault.
            QTRY_COMPARE(answers, QList<bool>{true});
            std::unique_ptr<ZGFileSizeLimit> full;
            std::unique_ptr<ZGReadOnlyFolder> readOnly;
            if (fault == "save") {
                full = std::make_unique<ZGFileSizeLimit>(64);
            } else {
                readOnly = std::make_unique<ZGReadOnlyFolder>(folder);
                // Some systems cannot make the folder read-only, and then the row is skipped with
                // the reason.
                if (!readOnly->active())
                    QSKIP(qPrintable(readOnly->why()));
            }
            QVERIFY(saveAs(export_, target));
            QTRY_COMPARE(alerts.texts.size(), alertsBefore + 2); // the replace question, then the failure
            QVERIFY2(alerts.texts.last().contains(target), qPrintable(alerts.texts.last()));
            QVERIFY(ZGProjectChanged()); // nothing was saved
            // Both guards are released before the files are checked, so the retry below has space
            // and write access.
            full.reset();
            readOnly.reset();
        }
        QCOMPARE(contents(target), earlier);
        // Hidden entries are listed too, so no temporary file may be left beside the target.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"earlier.gif"});

        // The sheet keeps working: the GIF now saves over the earlier one.
        QVERIFY(saveAs(export_, target));
        QTRY_COMPARE(contents(target), contents(ZGDataManager::dataManager().gifPath()));
        QVERIFY(!ZGProjectChanged());
    }

    void frameWhoseFileWentAwayIsLeftOutAndNotCounted()
    {
        ZGDataManager &project = ZGDataManager::dataManager();
        const qint64 limit = project.pictureCacheLimit();
        const QString gone = path("frame1.png");
        const QByteArray kept = contents(gone);
        QVERIFY(QFile::remove(gone));
        // A cache limit of 1 keeps the removed frame's picture from being held in memory, while
        // frame 0 is still cached.
        project.setPictureCacheLimit(1); // the picture is no longer at hand either
        QVERIFY(!project.cacheAtIndex(0).isNull());

        QMainWindow host;
        host.show();
        ZGExportWindowController export_(&host);
        openSheet(export_, host);
        // The frame whose file is gone is left out: two frames at 0.1 s give 00.20s, and the tip
        // names the gap.
        QCOMPARE(export_.imvPreview()->totalImageFrames(), quint64(2));
        QVERIFY2(export_.tipText().contains("00.20s"), qPrintable(export_.tipText()));
        QVERIFY2(export_.tipText().contains("1 of 3 frames left out"), qPrintable(export_.tipText()));
        QVERIFY(project.isFrameMissing(1));

        QFile back(gone);
        // The frame's bytes are restored and the cache limit put back, so later tests see all
        // three frames again.
        QVERIFY(back.open(QIODevice::WriteOnly) && back.write(kept) == kept.size());
        back.close();
        project.setPictureCacheLimit(limit);
        QVERIFY(!project.cacheAtIndex(1).isNull());
        QVERIFY(!project.isFrameMissing(1));
    }

    void writingNeverWaitsForTheGlobalPoolItHolds()
    {
        // On a machine whose global pool has no thread to spare, the GIF is still
        // written: large pictures are scaled with the global pool's help, so the
        // write must not hold one of its threads while it waits for them.
        ZGDataManager &project = ZGDataManager::dataManager();
        const QSizeF size = project.frameSize();
        const int threads = QThreadPool::globalInstance()->maxThreadCount();
        // The global pool is cut to one thread, and a 2400×1800 picture is added for a 1200×900
        // frame, so the write has to scale on that single thread.
        QThreadPool::globalInstance()->setMaxThreadCount(1);
        project.setFrameSize(QSizeF(1200, 900));
        const QString large = path("large.png");
        QVERIFY(ZGWriteSolidImage(large, QSize(2400, 1800), Qt::magenta));
        const ZGImageBrowserItemPtr frame = ZGImageBrowserItem::forFile(large);
        project.addItem(frame);

        QMainWindow host;
        host.show();
        ZGExportWindowController export_(&host);
        QList<bool> answers;
        export_.setHandler([&](bool available) { answers.append(available); });
        export_.createGIF();
        // The write gets up to 60 seconds; a deadlock shows as a timeout here.
        QTRY_COMPARE_WITH_TIMEOUT(answers, QList<bool>{true}, 60000);

        // The pool size, frame and canvas size are put back for the tests that follow.
        QThreadPool::globalInstance()->setMaxThreadCount(threads);
        project.removeItem(frame);
        project.setFrameSize(size);
    }

    void saveInfoSheetFollowsWhileThePreferenceIsOn()
    {
        QMainWindow host;
        host.show();
        ZGExportWindowController export_(&host);
        ZGAlertAnswerer alerts;
        ZGSaveInfoWindowController *info = export_.saveInfoWC();
        auto *cbShow = info->findChild<QCheckBox *>("cbShow");
        setShowSaveInfo(true);
        openSheet(export_, host);

        QVERIFY(saveAs(export_, path("info.gif")));
        QTRY_VERIFY(info->isVisible());
        QCOMPARE(info->path(), path("info.gif"));
        // The sheet's "don't show" box starts unchecked.
        QVERIFY(!cbShow->isChecked());
        // Showing the file: without a file manager its folder opens.
        QTest::mouseClick(info->findChild<QPushButton *>("btOK"), Qt::LeftButton);
        QVERIFY(!info->isVisible());
        // With no session bus, revealing the file opens its folder, which the openUrl slot
        // records.
        QTRY_COMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(m_dir.path())});

        QVERIFY(saveAs(export_, path("gone.gif")));
        QTRY_VERIFY(info->isVisible());
        QVERIFY(QFile::remove(path("gone.gif")));
        QTest::mouseClick(info->findChild<QPushButton *>("btOK"), Qt::LeftButton);
        QTRY_COMPARE(alerts.texts.size(), 1);
        // Revealing a file that was deleted raises an alert ending with its path.
        QVERIFY(alerts.texts.first().endsWith(path("gone.gif")));

        QVERIFY(saveAs(export_, path("again.gif")));
        QTRY_VERIFY(info->isVisible());
        clickCheckBox(cbShow);
        // Checking the box turns the preference off at once, and remindSave reads the same
        // setting.
        QVERIFY(!ZGUserDefaults::standardUserDefaults().boolForKey(kShowSaveInfo));
        QVERIFY(!ZGPreferencesWindowController::remindSave());
        QTest::mouseClick(info->findChild<QPushButton *>("btCancel"), Qt::LeftButton);
        QVERIFY(!info->isVisible());
        QVERIFY(!cbShow->isChecked()); // off again for the next time

        QVERIFY(saveAs(export_, path("quiet.gif")));
        QVERIFY(QFileInfo::exists(path("quiet.gif")));
        // The sheet would follow the save asynchronously, so a short wait gives it the chance to
        // wrongly appear.
        QTest::qWait(50);
        QVERIFY(!info->isVisible());

        // The preferences window turns the sheet back on.
        ZGPreferencesWindowController &preferences = ZGPreferencesWindowController::preferencesWC();
        preferences.show();
        auto *remind = preferences.findChild<QCheckBox *>("cbRemindSave");
        QVERIFY(!remind->isChecked());
        clickCheckBox(remind);
        // The preferences check box writes the same key, turning the sheet back on.
        QVERIFY(ZGUserDefaults::standardUserDefaults().boolForKey(kShowSaveInfo));
        preferences.closeAction();
    }

    // Each row gives the file name chosen in the panel, or empty to cancel it, and whether the
    // window must close. "blocked.png" maps to "blocked.gif", which is a folder, so the copy
    // fails.
    void closeQuestionClosesTheWindowOnlyAfterASave_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("closed");
        QTest::newRow("saved") << "closing.gif" << true;
        QTest::newRow("panel cancelled") << "" << false;
        QTest::newRow("copy failed") << "blocked.png" << false;
    }

    void closeQuestionClosesTheWindowOnlyAfterASave()
    {
        QFETCH(QString, chosen);
        QFETCH(bool, closed);
        // mkpath succeeds when the folder already exists, so every row can call it.
        QVERIFY(QDir().mkpath(path("blocked.gif/inside")));
        ZGAppDelegate delegate;
        delegate.applicationWillFinishLaunching();
        delegate.applicationDidFinishLaunching();
        ZGMainWindowController *window = delegate.mainWC();
        QVERIFY(window->isVisible());
        // The close question is answered with its "Save..." button, which opens the export sheet's
        // save panel.
        ZGAlertAnswerer alerts("Save...");
        ZGSetProjectChanged(true);
        window->close();
        QVERIFY(QTest::qWaitFor([&] { return delegate.exportWC()->savePanel(); }));
        // Any later alert, such as the failed copy's, is answered with its default.
        alerts.setButtonText(QString()); // the question is answered; OK for any alert now
        QVERIFY(ZGAnswerSavePanel(*delegate.exportWC(), chosen.isEmpty() ? QString() : path(chosen)));
        QTRY_VERIFY(!delegate.exportWC()->savePanel());
        QTRY_COMPARE(window->isVisible(), !closed);
        // A second check after a short wait makes sure the window does not close late.
        QTest::qWait(20);
        QCOMPARE(window->isVisible(), !closed);
        if (closed)
            QCOMPARE(contents(path(chosen)), contents(ZGDataManager::dataManager().gifPath()));
        QCOMPARE(ZGProjectChanged(), !closed);
    }

    void vanishedGifIsWrittenAgain()
    {
        QMainWindow host;
        host.show();
        ZGExportWindowController export_(&host);
        QList<bool> answers;
        const auto ask = [&] {
            export_.setHandler([&](bool available) { answers.append(available); });
            export_.createGIF();
        };
        ask();
        QTRY_COMPARE(answers, QList<bool>{true});
        const QString first = ZGDataManager::dataManager().gifPath();

        // The project is unchanged, so the handler is answered synchronously with the existing
        // GIF.
        ask(); // unchanged: answered at once, nothing written
        QCOMPARE(answers.size(), 2);
        QCOMPARE(ZGDataManager::dataManager().gifPath(), first);

        QVERIFY(QFile::remove(first));
        ask();
        // The GIF file is gone, so the export starts writing again even though the project is
        // unchanged.
        QVERIFY(export_.isWritingGIF());
        QTRY_COMPARE(answers.size(), 3);
        QVERIFY(answers.last());
        const QString second = ZGDataManager::dataManager().gifPath();
        QVERIFY(QFileInfo(second).isFile());
    }

    void cancelledOrFailedWritingLeavesNoGif_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<int>("alertCount");
        // A cancel raises no alert, while an empty project raises one to say there is nothing to
        // write.
        QTest::newRow("cancelled while writing") << true << 0;
        QTest::newRow("nothing to write") << false << 1;
    }

    void cancelledOrFailedWritingLeavesNoGif()
    {
        QFETCH(bool, cancel);
        QFETCH(int, alertCount);
        ZGDataManager &project = ZGDataManager::dataManager();
        // The frames come back when the test ends, even after removeAllPhotos.
        const KeptFrames kept;
        if (!cancel)
            project.removeAllPhotos();

        // The writer waits before its second frame, so the cancel lands mid-write.
        const auto gate = std::make_shared<WriterGate>();
        // Releasing on every exit keeps a failed check from leaving the writer blocked.
        const auto releaseGate = qScopeGuard([gate] { gate->release(); });
        const int before = writtenGifCount();
        CreateRun run([gate](qint64 position) {
            // Position 1 is the second frame, so the writer has already begun when it stops here.
            if (position == 1)
                gate->hold();
        });
        ZGExportWindowController &export_ = run.export_;
        const ZGAlertAnswerer &alerts = run.alerts;
        const QList<bool> &answers = run.answers;
        ZGProcessingSheet *sheet = export_.processingSheet();
        QVERIFY(sheet->isVisible());
        if (cancel) {
            // Waits until the writer is really held, so the cancel arrives while it is writing.
            QTRY_VERIFY(gate->isHolding());
            QVERIFY(sheet->canCancel());
            QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
            // The writer still runs: the sheet stays, says so, and offers no second cancel.
            QCoreApplication::processEvents();
            QVERIFY(sheet->isVisible());
            QCOMPARE(sheet->title(), ZGLocalizedString("Cancelling"));
            QVERIFY(!sheet->canCancel());
            QVERIFY(export_.isWritingGIF());
            QVERIFY(answers.isEmpty());
            // Letting the writer go lets it see the cancel and finish.
            gate->release();
        }
        QTRY_COMPARE(answers, QList<bool>{false});
        QVERIFY(!sheet->isVisible());
        QVERIFY(!export_.isWritingGIF());
        // After either a cancel or a failure, there is no GIF path and no new file.
        QVERIFY(project.gifPath().isEmpty());
        QCOMPARE(alerts.texts.size(), alertCount);
        QCOMPARE(writtenGifCount(), before);
    }

    void aSizeLimitIsMetOrTheUserHearsHowSmallItCanGet_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("fits");
        // Each row gives a file-size limit and whether the GIF can be made to fit it.
        QTest::newRow("within reach") << qint64(60'000) << true;
        QTest::newRow("out of reach") << qint64(300) << false;
    }

    void aSizeLimitIsMetOrTheUserHearsHowSmallItCanGet()
    {
        QFETCH(qint64, limit);
        QFETCH(bool, fits);
        // Photo-like frames, far larger than the limit as the project asks for them.
        ZGDataManager &project = ZGDataManager::dataManager();
        const KeptFrames kept;
        project.removeAllPhotos();
        // Eight photo-like frames at the project's own size of 200×150 are far larger than either
        // limit when written without reduction.
        for (int i = 0; i < 8; ++i) {
            const QString photo = path(QStringLiteral("photo%1.png").arg(i));
            QVERIFY(ZGPhotoLikeImage(QSize(200, 150), i).save(photo));
            project.addItem(ZGImageBrowserItem::forFile(photo));
        }
        project.setFrameSize(QSizeF(200, 150));
        project.setMaxFileSize(limit);

        const int before = writtenGifCount();
        CreateRun run;
        const ZGAlertAnswerer &alerts = run.alerts;
        const QList<bool> &answers = run.answers;
        // The size search may take several writes, so it gets up to 120 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(answers, QList<bool>{fits}, 120000);
        if (fits) {
            const qint64 written = QFileInfo(project.gifPath()).size();
            // The GIF must fit the limit and come within 10% of it, so for 60,000 the size must
            // lie between 54,000 and 60,000.
            QVERIFY2(written <= limit && written >= limit * 9 / 10, qPrintable(QString::number(written)));
            QVERIFY(alerts.texts.isEmpty());
            QCOMPARE(writtenGifCount(), before + 1);
        } else {
            QVERIFY(project.gifPath().isEmpty());
            QCOMPARE(writtenGifCount(), before);
            QCOMPARE(alerts.texts.size(), 1);
            QVERIFY2(alerts.texts.first().contains(QStringLiteral("can’t be made smaller than")),
                     qPrintable(alerts.texts.first()));
            // The informative text must quote the limit as the application formats file sizes.
            QVERIFY2(alerts.informativeTexts.first().contains(ZGFormatFileSize(limit)),
                     qPrintable(alerts.informativeTexts.first()));
        }
    }
};

ZG_TEST_MAIN(TestExportSheet)
#include "tst_exportSheet.moc"
