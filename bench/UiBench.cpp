// The real main window on the UI thread: how long its event loop is held up while
// a drop of photos loads (and how soon the strip shows thumbnails), and while the
// export sheet writes the GIF of those frames, plain and optimised; then the same for
// a drop of many photos at once (5,000 by default), against its limits: no gap of the
// UI thread over 100 ms, first thumbnails within 1 s; and likewise for a GIF of
// 10,000 pictures, a TIFF of 2,000 pages and a PDF page of 200 x 200 inches, each
// with its peak memory and how soon a cancel stops it.
//   loopsmith-bench ui [--photos DIR] [--count 300] [--many 5000]
#include "BenchRegistry.h"
#include "BenchWindow.h"
#include "GifBenchFrames.h"
#include "UiHeartbeat.h"
#include "UiHugeDrops.h"
#include "UiStripWatch.h"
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

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdio>
#include <optional>
#include <unistd.h>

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

// count names for the given photos in turn, as hard links in folder (no copy of the
// data); the photos themselves where links cannot be made.
QList<QUrl> linkedURLs(const QList<QUrl> &photos, int count, const QString &folder)
{
    QList<QUrl> urls;
    for (int i = 0; i < count && !photos.isEmpty(); ++i) {
        const QString source = photos.at(i % photos.size()).toLocalFile();
        const QString name = folder + QStringLiteral("/many%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
        const bool linked = ::link(QFile::encodeName(source).constData(), QFile::encodeName(name).constData()) == 0;
        urls.append(QUrl::fromLocalFile(linked ? name : source));
    }
    return urls;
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

    const std::unique_ptr<ZGAppDelegate> delegate = ZGLaunchBenchApp(*app, QSize(1100, 760));
    ZGMainWindowController *window = delegate->mainWC();
    QEventLoop loop;
    QTimer::singleShot(500, &loop, &QEventLoop::quit);
    loop.exec();
    ZGFrameStrip &strip = *window->frameStrip();
    ZGDataManager &project = ZGDataManager::dataManager();

    std::printf("%d photos from %s, window %dx%d on \"%s\"; heartbeat every %d ms\n", photoCount,
                folder.isEmpty() ? "generated 1600x1200 JPEGs" : qPrintable(folder), window->width(),
                window->height(), qPrintable(QApplication::platformName()), ZGUiHeartbeat::kIntervalMs);
    ZGPrintHeartbeatHeader();

    // A drop: first thumbnail in a visible cell, every frame added, every visible cell drawn.
    std::optional<qint64> firstThumbnailMs;
    bool loaded = false;
    ZGUiHeartbeat heartbeat([&] {
        ZGAnswerCapacityQuestion();
        if (!firstThumbnailMs && ZGThumbnailsShown(strip, ZGVisibleStripRows(strip)) > 0)
            firstThumbnailMs = heartbeat.elapsedMs();
    });
    const auto finished = QObject::connect(window, &ZGMainWindowController::loadingFinished, [&] { loaded = true; });
    struct Drop
    {
        ZGUiHeartbeat::Stats stats;
        qint64 loadedMs = 0;
        qint64 settledMs = 0;
        std::optional<qint64> firstThumbnailMs;
    };
    const auto measureDrop = [&](const QList<QUrl> &dropped) -> std::optional<Drop> {
        firstThumbnailMs.reset();
        loaded = false;
        heartbeat.start();
        window->openFiles(dropped);
        if (!ZGRunEventsUntil([&] { return loaded; }, kTimeoutMs))
            return std::nullopt;
        Drop drop;
        drop.loadedMs = heartbeat.elapsedMs();
        if (!ZGRunEventsUntil(
                [&] {
                    const QList<int> rows = ZGVisibleStripRows(strip);
                    return !rows.isEmpty() && ZGThumbnailsShown(strip, rows) == rows.size();
                },
                kTimeoutMs))
            return std::nullopt;
        drop.settledMs = heartbeat.elapsedMs();
        heartbeat.stop();
        drop.stats = heartbeat.stats();
        drop.firstThumbnailMs = firstThumbnailMs;
        return drop;
    };
    const std::optional<Drop> drop = measureDrop(urls);
    if (!drop)
        return false;
    ZGPrintHeartbeatRow("loading the drop", drop->stats, drop->loadedMs / 1e3,
               QStringLiteral("%1 frames; first thumbnail %2 ms, visible cells drawn %3 ms")
                   .arg(project.photoCount())
                   .arg(drop->firstThumbnailMs ? QString::number(*drop->firstThumbnailMs) : QStringLiteral("never"))
                   .arg(drop->settledMs));

    // The export sheet writing the GIF of those frames.
    ZGExportWindowController &exporter = *delegate->exportWC();
    for (const bool optimized : {false, true}) {
        project.setOptimized(optimized);
        ZGSetProjectChanged(true);
        std::optional<bool> written;
        exporter.setHandler([&written](bool available) { written = available; });
        heartbeat.start();
        exporter.createGIF();
        if (!ZGRunEventsUntil([&] { return written.has_value(); }, kTimeoutMs))
            return false;
        heartbeat.stop();
        const QSizeF size = project.frameSize();
        ZGPrintHeartbeatRow(optimized ? "writing the GIF, optimised" : "writing the GIF, plain", heartbeat.stats(),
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

    // Many photos dropped at once onto an empty project, then each huge input on its
    // own, each cancelled too.
    const int many = argumentAfter(args, QStringLiteral("--many")).toInt(&countOk);
    const int manyCount = countOk && many > 0 ? many : 5000;
    QTemporaryDir links(scratch.filePath(QStringLiteral("many-XXXXXX")));
    QObject::disconnect(finished);
    QList<ZGHugeDrop> huge = ZGHugeInputFiles();
    if (huge.isEmpty()) {
        std::printf("the huge input files could not be written\n");
        return false;
    }
    huge.prepend({QStringLiteral("%1 photos dropped").arg(manyCount), linkedURLs(urls, manyCount, links.path())});
    if (!ZGMeasureHugeDrops(*window, huge))
        return false;
    std::printf("max gap: the longest wait between two turns of the UI thread's event loop; of it, ms the\n"
                "UI thread ran / waited for a core / slept (blocked). seconds: drop to all frames added, or\n"
                "the GIF written. Peak memory added: the process's peak resident size during the drop over\n"
                "its size before.\n");
    // The project is left unsaved on purpose; closing must not ask.
    ZGSetProjectChanged(false);
    return true;
}

const bool registered = ZGRegisterBench("ui", &runUiBench);

} // namespace
