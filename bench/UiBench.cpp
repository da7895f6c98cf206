// The real main window on the UI thread: how long its event loop is held up while
// a drop of photos loads (and how soon the strip shows thumbnails), and while the
// export sheet writes the GIF of those frames, plain and optimised.
//   loopsmith-bench ui [--photos DIR] [--count 300]
#include "BenchRegistry.h"
#include "GifBenchFrames.h"
#include "UiHeartbeat.h"
#include "ZGTestBundleInfo.h"

#include "App/ZGAppDelegate.h"
#include "Controls/ZGAppearance.h"
#include "Export/ZGExportWindowController.h"
#include "MainWindow/ZGFrameStrip.h"
#include "MainWindow/ZGFrameStripModel.h"
#include "MainWindow/ZGMainWindowController.h"
#include "Model/ZGDataManager.h"
#include "Model/ZGProjectChanged.h"
#include "Utility/ZGFileUtility.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdio>
#include <optional>

namespace {

constexpr int kTimeoutMs = 15 * 60 * 1000;

QString argumentAfter(const QStringList &args, const QString &name)
{
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
}

// count photo files: the folder's photos in turn, else generated photo-like JPEGs
// (24 different pictures, each written under several names).
QList<QUrl> photoURLs(const QString &folder, int count, const QString &scratch)
{
    QStringList sources;
    if (!folder.isEmpty()) {
        sources = ZGListImageFilesBelow(folder);
        sources.sort();
    }
    if (sources.isEmpty()) {
        const QImage scene = ZGBenchScene(QSize(1600, 1200));
        for (int i = 0; i < 24; ++i) {
            sources.append(scratch + QStringLiteral("/photo%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
            ZGBenchPanFrame(scene, QSize(1600, 1200), i, 24).save(sources.last(), "JPEG", 90);
        }
    }
    QList<QUrl> urls;
    for (int i = 0; i < count; ++i) {
        const QString &source = sources.at(i % sources.size());
        if (i < sources.size() || !folder.isEmpty()) {
            urls.append(QUrl::fromLocalFile(source));
            continue;
        }
        const QString copy = scratch + QStringLiteral("/copy%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        QFile::copy(source, copy);
        urls.append(QUrl::fromLocalFile(copy));
    }
    return urls;
}

// Runs the event loop until done() holds or the timeout passes; false on timeout.
bool runUntil(const std::function<bool()> &done, QEventLoop &loop)
{
    QTimer poll;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, [&loop] { loop.exit(1); });
    timeout.start(kTimeoutMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.exit(0);
    });
    poll.start(1);
    return loop.exec() == 0;
}

// The strip's rows whose cells lie in its viewport.
QList<int> visibleRows(const ZGFrameStrip &strip)
{
    QList<int> rows;
    const QRect viewport = strip.viewport()->rect();
    for (int x = viewport.left() + 1; x < viewport.right(); x += strip.cellPitch() / 2) {
        const QModelIndex index = strip.indexAt(QPoint(x, viewport.center().y()));
        if (index.isValid() && (rows.isEmpty() || rows.back() != index.row()))
            rows.append(index.row());
    }
    return rows;
}

int thumbnailsShown(const ZGFrameStrip &strip, const QList<int> &rows)
{
    int shown = 0;
    for (int row : rows)
        shown += strip.stripModel()->data(strip.stripModel()->index(row, 0), Qt::DecorationRole).isNull() ? 0 : 1;
    return shown;
}

void printStats(const char *what, const ZGUiHeartbeat::Stats &stats, double seconds, const QString &note)
{
    const ZGUiHeartbeat::Gap &longest = stats.longest;
    std::printf("%-26s %8.2f %8.1f %15s %8.1f %6d %6d  %s\n", what, seconds, longest.ms,
                qPrintable(QStringLiteral("%1/%2/%3")
                               .arg(longest.runMs, 0, 'f', 0)
                               .arg(longest.queuedMs, 0, 'f', 0)
                               .arg(longest.sleptMs(), 0, 'f', 0)),
                stats.p99Ms, stats.over50Ms, stats.beats, qPrintable(note));
    std::fflush(stdout);
}

// Answers the question asked before the project grows past 300 frames with Continue.
void answerCapacityQuestion()
{
    if (auto *question = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
        if (QAbstractButton *go = question->defaultButton())
            go->click();
}

bool runUiBench(const QStringList &args)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    QTemporaryDir scratch;
    if (!app || !scratch.isValid() || !ZGLoadTestBundleInfo()) {
        // The bundle information sends usage reports to a closed port on this machine.
        std::printf("needs a QApplication, a scratch folder and the bundle information\n");
        return false;
    }
    bool countOk = false;
    const int count = argumentAfter(args, QStringLiteral("--count")).toInt(&countOk);
    const int photoCount = countOk && count > 0 ? count : 300;
    const QString folder = argumentAfter(args, QStringLiteral("--photos"));
    const QList<QUrl> urls = photoURLs(folder, photoCount, scratch.path());

    ZGAppDelegate::initialize();
    ZGApplyAppearance(*app);
    ZGAppDelegate delegate;
    delegate.applicationWillFinishLaunching();
    delegate.applicationDidFinishLaunching();
    ZGMainWindowController *window = delegate.mainWC();
    window->resize(1100, 760);
    QEventLoop loop;
    QTimer::singleShot(500, &loop, &QEventLoop::quit);
    loop.exec();
    ZGFrameStrip &strip = *window->frameStrip();
    ZGDataManager &project = ZGDataManager::dataManager();

    std::printf("%d photos from %s, window %dx%d on \"%s\"; heartbeat every %d ms\n", photoCount,
                folder.isEmpty() ? "generated 1600x1200 JPEGs" : qPrintable(folder), window->width(),
                window->height(), qPrintable(QApplication::platformName()), ZGUiHeartbeat::kIntervalMs);
    std::printf("%-26s %8s %8s %15s %8s %6s %6s\n", "UI thread while", "seconds", "max gap", "run/queued/slept",
                "p99 gap", ">50ms", "beats");

    // The drop: first thumbnail in a visible cell, every frame added, every visible cell drawn.
    std::optional<qint64> firstThumbnailMs;
    bool loaded = false;
    ZGUiHeartbeat heartbeat([&] {
        answerCapacityQuestion();
        if (!firstThumbnailMs && thumbnailsShown(strip, visibleRows(strip)) > 0)
            firstThumbnailMs = heartbeat.elapsedMs();
    });
    const auto finished = QObject::connect(window, &ZGMainWindowController::loadingFinished, [&] { loaded = true; });
    heartbeat.start();
    window->openFiles(urls);
    if (!runUntil([&] { return loaded; }, loop))
        return false;
    const qint64 loadedMs = heartbeat.elapsedMs();
    if (!runUntil(
            [&] {
                const QList<int> rows = visibleRows(strip);
                return !rows.isEmpty() && thumbnailsShown(strip, rows) == rows.size();
            },
            loop))
        return false;
    const qint64 settledMs = heartbeat.elapsedMs();
    heartbeat.stop();
    QObject::disconnect(finished);
    printStats("loading the drop", heartbeat.stats(), loadedMs / 1e3,
               QStringLiteral("%1 frames; first thumbnail %2 ms, visible cells drawn %3 ms")
                   .arg(project.photoCount())
                   .arg(firstThumbnailMs ? QString::number(*firstThumbnailMs) : QStringLiteral("never"))
                   .arg(settledMs));

    // The export sheet writing the GIF of those frames.
    ZGExportWindowController &exporter = *delegate.exportWC();
    for (const bool optimized : {false, true}) {
        project.setOptimized(optimized);
        ZGSetProjectChanged(true);
        std::optional<bool> written;
        exporter.setHandler([&written](bool available) { written = available; });
        heartbeat.start();
        exporter.createGIF();
        if (!runUntil([&] { return written.has_value(); }, loop))
            return false;
        heartbeat.stop();
        const QSizeF size = project.frameSize();
        printStats(optimized ? "writing the GIF, optimised" : "writing the GIF, plain", heartbeat.stats(),
                   heartbeat.elapsedMs() / 1e3,
                   QStringLiteral("%1x%2, %3 KB%4")
                       .arg(size.width())
                       .arg(size.height())
                       .arg(QFileInfo(project.gifPath()).size() / 1024)
                       .arg(*written ? QString() : QStringLiteral(", FAILED")));
        if (!*written)
            return false;
    }
    exporter.setHandler({});
    std::printf("max gap: the longest wait between two turns of the UI thread's event loop; of it, ms the\n"
                "UI thread ran / waited for a core / slept (blocked). seconds: drop to all frames added, or\n"
                "the GIF written.\n");
    // The project is left unsaved on purpose; closing must not ask.
    ZGSetProjectChanged(false);
    return true;
}

const bool registered = ZGRegisterBench("ui", &runUiBench);

} // namespace
