#pragma once

#include "Model/ZGDataManager.h"
#include "Video/ZGMediaTime.h"

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QList>
#include <QStringList>
#include <QObject>
#include <QThreadPool>
#include <QUrl>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class QFileDialog;
class QWidget;
class ZGLoadingDelegate;
class ZGProcessingSheet;

// Turns photo files into project frames on a background pool under the window's
// cancellable progress sheet. Files that give no frame (missing, empty, not a
// picture) are named in one alert when the load ends. Frames are added on the main thread through
// addItems in small batches (the first frame alone, then a few dozen or what came
// in 30 ms) while the loader
// waits, so a drop of thousands of photos costs the UI thread a few hundred short
// turns, and the question asked before the project grows past 300 frames holds the
// loader. The video frame extraction shares the sheet and addItems.
class ZGLoadingController : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kFrameCapacity = 300;

    ZGLoadingController(QWidget *window, ZGLoadingDelegate *delegate);
    // Cancels a running load, releases a loader waiting for an addition and waits
    // for it to stop.
    ~ZGLoadingController() override;

    // Asks for photo files in the shared open panel and loads them.
    void loadPhotoAction();
    // The open panel shared by the photo and sticker choices, made on first use;
    // window-modal, for every picture type the reader knows and PDF.
    QFileDialog &openPanel();

    // Loads the files in order in the background; non-local addresses are skipped.
    // A request made while a load runs starts when it has ended.
    void addItemsFromURLs(const QList<QUrl> &urls);
    // Takes the movie's picture at each time, in order, in the background under the
    // same sheet, adding each as a frame through addItem; cancel keeps what was added.
    // A movie that cannot be read is reported in an alert and adds nothing.
    void extractFramesFromMovie(const QString &moviePath, const QList<ZGMediaTime> &times,
                                const ZGMediaTime &clipStart);
    // Main thread: appends the item to the project, first asking once per sheet
    // showing when the project already holds 300 frames. False when the user chose
    // "Stop" (which cancels the running process).
    bool addItem(const ZGImageBrowserItemPtr &item);
    // The same for several items in order, added as one range; the question comes
    // when the 300th frame is reached. False when the user chose "Stop" (the items
    // before the question stay).
    bool addItems(const QList<ZGImageBrowserItemPtr> &items);
    // The question before the project grows past 300 frames; false for "Stop",
    // which cancels the running process.
    bool askToContinue();
    void showProcessingView(bool show, const QString &title, bool canCancel);
    void stopModalWindow(QWidget *window);
    // The sheet's cancel: stops the loader before its next file or frame; frames
    // already added stay.
    void cancelProcessAction();

    bool isLoading() const;
    bool processCanceled() const { return m_processCanceled; }
    bool continued() const { return m_continued; }
    ZGProcessingSheet *processingWindow() const { return m_processingWindow; }

signals:
    // A load ended and its completion steps ran.
    void loadingFinished();

private:
    void startLoading(const QList<QUrl> &urls);
    void startExtraction(const QString &moviePath, const QList<ZGMediaTime> &times, const ZGMediaTime &clipStart);
    // Shows the sheet and runs the job on the loader's thread (it answers the files that
    // gave no frame); a request made while
    // a job runs starts when it has ended.
    void startJob(const QString &title, std::function<QStringList()> job);
    // On the loader's thread; answers the files that gave no frame.
    QStringList addItemsWithURLs(const QList<QUrl> &urls);
    // On the loader's thread: queues the item for the next batch, and hands a full
    // or old enough batch over (false once the process is cancelled).
    bool addFromLoader(const ZGImageBrowserItemPtr &item);
    // On the loader's thread: has addItems performed on the main thread for the
    // queued items and waits for its answer.
    bool handOverBatch();
    void loadingEnded();
    // One window-modal alert naming every file a load left out.
    void reportSkippedFiles(const QStringList &names);

    QWidget *m_window;
    ZGLoadingDelegate *m_delegate;
    ZGProcessingSheet *m_processingWindow;
    QFileDialog *m_openPanel = nullptr;
    std::atomic<bool> m_processCanceled{false};
    bool m_continued = false;
    // The loader's own thread: it waits for the UI thread at every frame, so on the
    // global pool it could hold the thread the UI thread's own parallel painting
    // waits for.
    QThreadPool m_loaderPool;
    QFutureWatcher<QStringList> m_loading;
    struct Handoff;
    // Guards posting an addition against cancelling; the loader waits for m_handoff.
    std::mutex m_handoffMutex;
    std::shared_ptr<Handoff> m_handoff;
    // The loader's queued items and when the first of them came.
    QList<ZGImageBrowserItemPtr> m_batch;
    QElapsedTimer m_batchAge;
    bool m_anyHandedOver = false;
    QList<std::function<void()>> m_waiting;
    QStringList m_extractionError; // message and detail of an alert due when the job ends
};
