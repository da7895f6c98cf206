/*
 * Runs loading jobs one at a time on a one-thread pool watched by m_loading: a job either reads
 * photo files or extracts movie frames, and when it finishes loadingEnded hides the sheet, reports
 * problems and starts the next request queued in m_waiting. The loader never touches the project
 * itself: addFromLoader gathers items in m_batch, and handOverBatch posts them to the main thread,
 * where addItems appends them and may ask before going past the frame capacity. The loader blocks
 * on a Handoff until that answer comes. Cancelling sets m_processCanceled, which the loader polls,
 * and m_handoffMutex keeps a posted handoff and a cancel from missing each other.
 */
#include "ZGLoadingController.h"

#include "Analytics/ZGAnalyticsReports.h"
#include "MainWindow/ZGLoadingDelegate.h"
#include "Shared/ZGAppServices.h"
#include "Shared/ZGProcessingSheet.h"
#include "Model/ZGPhotoLoader.h"
#include "Model/ZGProjectChanged.h"
#include "Platform/ZGBundleInfo.h"
#include "Platform/ZGStrings.h"
#include "Shared/ZGAppServices.h"
#include "Video/ZGVideoExtraction.h"
#include "Utility/ZGBackgroundPriority.h"
#include "Utility/ZGHandOver.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QMessageBox>
#include <QPushButton>
#include <QtConcurrent/QtConcurrentRun>
#include <condition_variable>
#include <optional>

// One addition the loader waits for; answered once, by the main thread or by
// the controller going away.
struct ZGLoadingController::Handoff
{
    std::mutex mutex;
    std::condition_variable answered;
    std::optional<bool> added;

    // Only the first answer counts, so a cancel and the main thread's reply can both call this
    // without one overwriting the other; notifying after unlocking lets the woken loader take the
    // mutex at once.
    void answer(bool value)
    {
        {
            std::lock_guard lock(mutex);
            if (!added)
                added = value;
        }
        answered.notify_all();
    }

    bool wait()
    {
        std::unique_lock lock(mutex);
        // The predicate covers spurious wakeups and an answer that came before the wait began.
        answered.wait(lock, [this] { return added.has_value(); });
        return *added;
    }
};

ZGLoadingController::ZGLoadingController(QWidget *window, ZGLoadingDelegate *delegate)
    : QObject(window)
    , m_window(window)
    , m_delegate(delegate)
    , m_processingWindow(new ZGProcessingSheet(window))
{
    // With one thread, jobs never run side by side.
    m_loaderPool.setMaxThreadCount(1);
    connect(m_processingWindow, &ZGProcessingSheet::cancelRequested, this,
            &ZGLoadingController::cancelProcessAction);
    // loadingEnded runs on the main thread whenever the future of any job finishes.
    connect(&m_loading, &QFutureWatcherBase::finished, this, &ZGLoadingController::loadingEnded);
}

ZGLoadingController::~ZGLoadingController()
{
    // Queued requests are dropped and the watcher disconnected so that loadingEnded cannot run
    // while this object is going away.
    m_waiting.clear();
    m_loading.disconnect(this);
    {
        std::lock_guard lock(m_handoffMutex);
        // Setting the flag under the mutex handOverBatch checks means the loader either sees the
        // cancel before it posts, or its posted handoff is answered false here, so it is not left
        // waiting.
        m_processCanceled = true;
        if (m_handoff)
            m_handoff->answer(false);
    }
    // Blocks until the job has returned.
    m_loading.waitForFinished();
    // The job's last step took this lock (see startJob): taking it here orders the
    // job's last look at this object before the object goes, for thread checkers too.
    const std::lock_guard lock(m_handoffMutex);
}

QFileDialog &ZGLoadingController::openPanel()
{
    // Built once and reused, so the patterns and filter are computed only on first use.
    if (!m_openPanel) {
        QStringList patterns;
        // Each format the image reader supports becomes a pattern, e.g. "png" gives "*.png"; PDF
        // is added by hand.
        for (const QByteArray &format : QImageReader::supportedImageFormats())
            patterns << QStringLiteral("*.") + QString::fromLatin1(format);
        patterns << QStringLiteral("*.pdf");
        m_openPanel = new QFileDialog(m_window, ZGLocalizedString("Choose a Photo"));
        m_openPanel->setWindowModality(Qt::WindowModal);
        m_openPanel->setAcceptMode(QFileDialog::AcceptOpen);
        m_openPanel->setNameFilter(ZGLocalizedString("PhotoFilter") + QStringLiteral(" (") + patterns.join(u' ')
                                   + u')');
    }
    return *m_openPanel;
}

void ZGLoadingController::loadPhotoAction()
{
    QFileDialog &panel = openPanel();
    // The panel is shared, so the mode is set again on each use.
    panel.setFileMode(QFileDialog::ExistingFiles);
    // The single-shot connection fires for this showing only, so repeated opens do not stack
    // handlers; rejecting the dialog adds nothing.
    connect(
        &panel, &QFileDialog::finished, this,
        [this, &panel](int result) {
            if (result != QDialog::Accepted)
                return;
            addItemsFromURLs(panel.selectedUrls());
            ZGTrackAddType(QString::fromLatin1(kGAAddPhoto));
        },
        Qt::SingleShotConnection);
    panel.open();
}

void ZGLoadingController::addItemsFromURLs(const QList<QUrl> &urls)
{
    // A request made during a running job waits in m_waiting with its own copy of the URLs;
    // loadingEnded starts one waiting request per finished job.
    if (isLoading())
        m_waiting.append([this, urls] { startLoading(urls); });
    else
        startLoading(urls);
}

void ZGLoadingController::startLoading(const QList<QUrl> &urls)
{
    startJob(ZGLocalizedString("Loading"), [this, urls] { return addItemsWithURLs(urls); });
}

void ZGLoadingController::startJob(const QString &title, std::function<QStringList()> job)
{
    m_delegate->stopGIFAnimation();
    // Showing the sheet also resets m_processCanceled and m_continued for the new job.
    showProcessingView(true, title, true);
    ZGSetProjectChanged(true);
    // The job runs on m_loaderPool; its result, the names of the skipped files, is read by
    // loadingEnded.
    m_loading.setFuture(QtConcurrent::run(&m_loaderPool, ZGHandOver([this, job = std::move(job)] {
        ZGLowerCurrentThreadPriority();
        // Reset for each job so that the first item of every job is handed over at once.
        m_anyHandedOver = false;
        QStringList skipped = job();
        const std::lock_guard lock(m_handoffMutex);
        return skipped;
    })));
}

void ZGLoadingController::extractFramesFromMovie(const QString &moviePath, const QList<ZGMediaTime> &times,
                                                 const ZGMediaTime &clipStart)
{
    // The arguments are captured by value so that a queued start keeps its own copies.
    if (isLoading())
        m_waiting.append([=, this] { startExtraction(moviePath, times, clipStart); });
    else
        startExtraction(moviePath, times, clipStart);
}

void ZGLoadingController::startExtraction(const QString &moviePath, const QList<ZGMediaTime> &times,
                                          const ZGMediaTime &clipStart)
{
    ZGTrackAddType(QString::fromLatin1(kGAAddVideo));
    // Cleared before the job so that loadingEnded shows only this job's error.
    m_extractionError.clear();
    startJob(ZGLocalizedString("Extract...").arg(0), [this, moviePath, times, clipStart]() -> QStringList {
        ZGVideoExtractionCallbacks callbacks;
        // The extractor polls the same flag the sheet's cancel and "Stop" set.
        callbacks.cancelled = [this] { return m_processCanceled.load(); };
        // Each movie frame takes a while to decode: it goes over as soon as it is taken.
        callbacks.add = [this](const ZGImageBrowserItemPtr &item) { return addFromLoader(item) && handOverBatch(); };
        // The title belongs to the sheet on the main thread.
        callbacks.progress = [this](int percent) {
            // Progress comes on the loader thread, so the title update is queued to this object's
            // thread.
            QMetaObject::invokeMethod(
                this,
                ZGHandOver([this, percent] {
                    m_processingWindow->setTitle(ZGLocalizedString("Extract...").arg(percent));
                }),
                Qt::QueuedConnection);
        };
        const ZGVideoExtractionResult result = ZGExtractVideoFrames(moviePath, times, clipStart, callbacks);
        // Flushes anything left in the batch; an empty batch only reports whether to go on.
        handOverBatch();
        QStringList error;
        // A movie that does not open gives its name and the extractor's error; one that opened but
        // gave no frame, without a cancel, gives a no-frames message with empty detail; a cancel
        // with no frames reports nothing.
        if (!result.opened)
            error = {ZGLocalizedString("VideoCannotOpen").arg(QFileInfo(moviePath).fileName()), result.error};
        else if (result.added == 0 && !m_processCanceled)
            error = {ZGLocalizedString("VideoNoFrames").arg(QFileInfo(moviePath).fileName()), QString()};
        if (!error.isEmpty())
            QMetaObject::invokeMethod(
                this, ZGHandOver([this, error] { m_extractionError = error; }), Qt::QueuedConnection);
        // Extraction reports through m_extractionError and never through skipped names.
        return {};
    });
}

bool ZGLoadingController::isLoading() const
{
    // A watcher that has no future yet counts as idle.
    return m_loading.future().isValid() && !m_loading.isFinished();
}

QStringList ZGLoadingController::addItemsWithURLs(const QList<QUrl> &urls)
{
    const auto cancelled = [this] { return m_processCanceled.load(); };
    const auto add = [this](const ZGImageBrowserItemPtr &item) { return addFromLoader(item); };
    QStringList skipped;
    for (const QUrl &url : urls) {
        // A cancel is seen here between files, and inside the loader through the same callback.
        if (cancelled())
            break;
        // A non-local address is named as shown in the skipped list.
        if (!url.isLocalFile()) {
            skipped << url.toDisplayString();
            continue;
        }
        const QString path = url.toLocalFile();
        QMetaObject::invokeMethod(
            this, ZGHandOver([this, path] { m_processingWindow->setTitle(ZGLocalizedString("LoadingPhoto").arg(path)); }),
            Qt::QueuedConnection);
        // A file cut short by cancelling or by "Stop" was not found unreadable.
        const ZGPhotoLoadResult loaded = ZGLoadFramesFromFile(path, cancelled, add);
        // A file is reported only when it gave no frame and no cancel happened.
        if (loaded.added > 0 || cancelled())
            continue;
        // A picture that is too large is reported with its path, its width and height, and the
        // limit in millions of pixels by integer division, e.g. 100000000 shows 100.
        if (loaded.tooLarge)
            skipped << ZGLocalizedString("PhotoTooLarge")
                           .arg(QDir::toNativeSeparators(path))
                           .arg(loaded.tooLarge->size.width())
                           .arg(loaded.tooLarge->size.height())
                           .arg(loaded.tooLarge->maxPixels / 1000000);
        else
            skipped << QDir::toNativeSeparators(path);
    }
    // Hands over the items still queued from the last file.
    handOverBatch();
    return skipped;
}

bool ZGLoadingController::addFromLoader(const ZGImageBrowserItemPtr &item)
{
    // Small enough that the first frames show at once and each turn of the UI
    // thread stays short.
    constexpr qsizetype kBatchItems = 48;
    constexpr qint64 kBatchMs = 30;
    // After a cancel the item is dropped, and false stops the loader's callback.
    if (m_processCanceled)
        return false;
    // The batch's age counts from its first item.
    if (m_batch.isEmpty())
        m_batchAge.start();
    m_batch.append(item);
    // The first frame of a job goes at once: the user sees the drop arrive.
    if (m_anyHandedOver && m_batch.size() < kBatchItems && !m_batchAge.hasExpired(kBatchMs))
        return true;
    m_anyHandedOver = true;
    return handOverBatch();
}

bool ZGLoadingController::handOverBatch()
{
    // Taking the batch out lets the loader start a new one.
    const QList<ZGImageBrowserItemPtr> items = std::exchange(m_batch, {});
    if (items.isEmpty())
        return !m_processCanceled;
    // Shared by the posted call, m_handoff and this wait, so the destructor can still answer it.
    auto handoff = std::make_shared<Handoff>();
    {
        std::lock_guard lock(m_handoffMutex);
        // Checked again under the mutex: a cancel that comes after the first check is either seen
        // here or finds m_handoff set and answers it.
        if (m_processCanceled)
            return false;
        m_handoff = handoff;
        // The main thread answers false if the process was cancelled by then, and otherwise gives
        // the result of addItems.
        QMetaObject::invokeMethod(
            this, ZGHandOver([this, handoff, items] { handoff->answer(!m_processCanceled && addItems(items)); }),
            Qt::QueuedConnection);
    }
    return handoff->wait();
}

void ZGLoadingController::loadingEnded()
{
    // Hides the sheet while the job's frames stay.
    showProcessingView(false, QString(), false);
    // Nothing could be added: an empty project has nothing to save.
    if (ZGDataManager::dataManager().photoCount() == 0)
        ZGSetProjectChanged(false);
    m_delegate->loadingDidFinish();
    // Without a ready result the skipped list is empty.
    const QStringList skipped = m_loading.future().isResultReadyAt(0) ? m_loading.result() : QStringList();
    emit loadingFinished();
    if (!m_extractionError.isEmpty()) {
        // Taken out so that the alert shows once.
        const QStringList error = std::exchange(m_extractionError, QStringList());
        // The first entry is the message and the second the detail.
        QMessageBox *alert = ZGMakeInformationalAlert(error.at(0), error.at(1), m_window).release();
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->setWindowModality(Qt::WindowModal);
        alert->open();
    }
    reportSkippedFiles(skipped);
    // Only one waiting request starts; isLoading covers a job that a slot of loadingFinished has
    // already started.
    if (!m_waiting.isEmpty() && !isLoading())
        m_waiting.takeFirst()();
}

void ZGLoadingController::reportSkippedFiles(const QStringList &names)
{
    if (names.isEmpty())
        return;
    // A dropped folder of broken files must not grow the alert past the screen.
    constexpr qsizetype kNamesShown = 10;
    // E.g. 13 names show the first 10 and then a line counting 3 more.
    QString list = names.first(std::min(names.size(), kNamesShown)).join(u'\n');
    if (names.size() > kNamesShown)
        list += u'\n' + ZGLocalizedString("PhotoSkippedMore").arg(names.size() - kNamesShown);
    // Window-modal and not waited for: the project stays usable behind it.
    QMessageBox *box = ZGMakeInformationalAlert(ZGLocalizedString("PhotoSkipped"), list, m_window).release();
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

bool ZGLoadingController::addItem(const ZGImageBrowserItemPtr &item)
{
    return addItems({item});
}

bool ZGLoadingController::addItems(const QList<ZGImageBrowserItemPtr> &items)
{
    ZGDataManager &project = ZGDataManager::dataManager();
    // Each pass adds as many items as fit below kFrameCapacity, or all that remain once the user
    // chose to continue. E.g. with 295 frames and 10 items, 5 are added, the question comes, and
    // on "Continue" the other 5 follow.
    for (qsizetype at = 0; at < items.size();) {
        if (!m_continued && project.photoCount() >= kFrameCapacity && !askToContinue())
            return false;
        const qsizetype room = m_continued ? items.size() - at
                                           : std::min<qsizetype>(items.size() - at, kFrameCapacity - project.photoCount());
        project.addItems(items.mid(at, room));
        at += room;
    }
    // Reached only when every item was added.
    m_delegate->updateUIAfterAddItem();
    return true;
}

bool ZGLoadingController::askToContinue()
{
    QMessageBox question(QMessageBox::Information, ZGBundleInfoValue(QStringLiteral("CFBundleName")),
                         ZGLocalizedString("PhotoListNoCapacityPro"), QMessageBox::NoButton, m_window);
    question.setInformativeText(ZGLocalizedString("PhotoListNoMoreCapacityProTip").arg(kFrameCapacity));
    QPushButton *go = question.addButton(ZGLocalizedString("Continue"), QMessageBox::AcceptRole);
    question.setEscapeButton(question.addButton(ZGLocalizedString("Stop"), QMessageBox::RejectRole));
    question.setDefaultButton(go);
    // exec runs a nested event loop; while it waits, a loader blocked on its handoff keeps
    // waiting.
    question.exec();
    if (question.clickedButton() != go) {
        // "Stop" cancels the whole process, so the loader stops at its next check.
        m_processCanceled = true;
        return false;
    }
    // After "Continue" the question is not asked again until the sheet is shown again.
    m_continued = true;
    return true;
}

void ZGLoadingController::showProcessingView(bool show, const QString &title, bool canCancel)
{
    if (!show) {
        stopModalWindow(m_processingWindow);
        return;
    }
    m_processingWindow->begin();
    m_processingWindow->setCanCancel(canCancel);
    m_processingWindow->setTitle(title);
    // Each showing starts uncancelled.
    m_processCanceled = false;
    // A project already past the limit is not asked again.
    m_continued = ZGDataManager::dataManager().photoCount() > kFrameCapacity;
}

void ZGLoadingController::stopModalWindow(QWidget *window)
{
    // Any other window is only hidden.
    if (window == m_processingWindow)
        m_processingWindow->end();
    else if (window)
        window->hide();
}

void ZGLoadingController::cancelProcessAction()
{
    // The loader sees the flag at its next check; the job then returns and loadingEnded runs.
    m_processCanceled = true;
    showProcessingView(false, QString(), false);
}
