/*
 * Builds oversized inputs and measures the main window loading each one. ZGHugeInputFiles writes
 * three fixture files once, through makeOnce, into a folder of the temporary directory. For each
 * drop, ZGMeasureHugeDrops empties the project and opens the drop whole, reading peak memory from
 * /proc after resetting it. Meanwhile a heartbeat answers the capacity question and notes the
 * first thumbnail. It then opens the drop again and cancels it partway. A loadingFinished
 * connection sets the loaded flag that every wait polls, and it is removed before returning.
 */
#include "UiHugeDrops.h"

#include "UiHeartbeat.h"
#include "UiStripWatch.h"
#include "ZGTestFixtures.h"

#include "MainWindow/ZGFrameStrip.h"
#include "MainWindow/ZGLoadingController.h"
#include "MainWindow/ZGMainWindowController.h"
#include "Model/ZGDataManager.h"
#include "Shared/ZGThumbnailCache.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>
#include <optional>

namespace {

constexpr int kTimeoutMs = 15 * 60 * 1000;
constexpr qint64 kMiB = 1024 * 1024;

// The process's resident memory now and at its peak since resetPeak, in bytes.
qint64 statusBytes(const char *field)
{
    // Lines look like "VmHWM:   12345 kB": the text after the field name is trimmed and its first
    // word read as kilobytes, so 12345 becomes 12,641,280 bytes. The result is 0 when the file or
    // the field is missing.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong() * 1024;
    return 0;
}

void resetPeak()
{
    // Writing 5 to clear_refs makes the kernel reset the peak resident size (VmHWM) to the current
    // size, so a later VmHWM read covers only what follows.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void runEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Writes a fixture through a temporary name, so that a run cut short or a bench
// running beside this one never sees half a file.
bool makeOnce(const QString &path, const std::function<bool(const QString &)> &write)
{
    if (QFile::exists(path))
        return true;
    // The process id in the part name keeps two processes from writing the same temporary file.
    const QString part = path + QStringLiteral(".part%1").arg(QCoreApplication::applicationPid());
    const bool written = write(part) && QFile::rename(part, path);
    QFile::remove(part);
    // QFile::rename fails when the target already exists. So if another process finished the file
    // first, this process drops its own part and still counts the existing file as success.
    return written || QFile::exists(path);
}

bool writePosterPdf(const QString &path)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QSizeF(200, 200), QPageSize::Inch));
    // At 72 dots per inch one device unit is one point, so the page is 200 * 72 = 14,400 units
    // square.
    writer.setResolution(72);
    QPainter painter(&writer);
    if (!painter.isActive())
        return false;
    const QRect page(0, 0, 200 * 72, 200 * 72);
    QLinearGradient sky(page.topLeft(), page.bottomRight());
    sky.setColorAt(0, QColor(40, 90, 200));
    sky.setColorAt(1, QColor(250, 190, 60));
    painter.fillRect(page, sky);
    painter.setPen(QPen(Qt::white, 40));
    // The ellipses grow to radii of 6,630 by 5,070 units around the centre, which stays inside the
    // 7,200-unit half page.
    for (int i = 0; i < 40; ++i)
        painter.drawEllipse(page.center(), 170 * i, 130 * i);
    return painter.end();
}

// Holds one whole load's results. It is reset before each drop so nothing carries over from the
// previous drop.
struct Drop
{
    ZGUiHeartbeat::Stats stats;
    qint64 frames = 0;
    std::optional<qint64> firstThumbnailMs;
    // Set when the capacity question was answered at any beat of this load.
    bool asked = false;
    qint64 addedPeakBytes = 0;
    // The memory this drop may add: the picture cache bound, plus every frame's preview, plus the
    // thumbnail cache bound.
    qint64 allowedBytes = 0;
};

} // namespace

QList<ZGHugeDrop> ZGHugeInputFiles()
{
    const QString folder = QDir::temp().filePath(QStringLiteral("loopsmith-bench-huge-1"));
    // The folder is kept between runs, so the costly fixtures are written only once.
    if (!QDir().mkpath(folder))
        return {};
    const QString gif = folder + QStringLiteral("/pictures-10000.gif");
    const QString tiff = folder + QStringLiteral("/pages-2000.tif");
    const QString pdf = folder + QStringLiteral("/poster-200in.pdf");
    // Stops at the first fixture that cannot be made and returns an empty list, which the caller
    // treats as failure.
    if (!makeOnce(gif, [](const QString &path) { return ZGWriteLongGif(path, 10000, QSize(200, 150)); })
        || !makeOnce(tiff, [](const QString &path) { return ZGWriteLongTiff(path, 2000, QSize(640, 480)); })
        || !makeOnce(pdf, writePosterPdf))
        return {};
    return {{QStringLiteral("GIF of 10,000 pictures 200x150"), {QUrl::fromLocalFile(gif)}},
            {QStringLiteral("TIFF of 2,000 pages 640x480"), {QUrl::fromLocalFile(tiff)}},
            {QStringLiteral("PDF page of 200x200 inches"), {QUrl::fromLocalFile(pdf)}}};
}

bool ZGMeasureHugeDrops(ZGMainWindowController &window, const QList<ZGHugeDrop> &drops)
{
    ZGFrameStrip &strip = *window.frameStrip();
    ZGDataManager &project = ZGDataManager::dataManager();
    bool loaded = false;
    const auto finished = QObject::connect(&window, &ZGMainWindowController::loadingFinished, [&] { loaded = true; });
    Drop drop;
    ZGUiHeartbeat heartbeat([&] {
        // Or-assigned so that a question answered on an earlier beat stays recorded.
        drop.asked |= ZGAnswerCapacityQuestion();
        if (!drop.firstThumbnailMs && ZGThumbnailsShown(strip, ZGVisibleStripRows(strip)) > 0)
            drop.firstThumbnailMs = heartbeat.elapsedMs();
    });
    const auto emptyProject = [&] {
        // The 300 ms of event turns let the window process the removal before the next drop
        // arrives.
        project.removeAllPhotos();
        runEventsFor(300);
    };
    bool ok = true;
    for (const ZGHugeDrop &huge : drops) {
        // Whole.
        emptyProject();
        drop = Drop();
        loaded = false;
        // The peak is reset before the baseline is read, so VmHWM minus this VmRSS covers this
        // drop alone.
        resetPeak();
        const qint64 before = statusBytes("VmRSS:");
        heartbeat.start();
        window.openFiles(huge.urls);
        // Both waits must succeed: first until all frames are added, then until every visible cell
        // is drawn. The && skips the second wait after a timeout.
        ok = ZGRunEventsUntil([&] { return loaded; }, kTimeoutMs)
             && ZGRunEventsUntil(
                 [&] {
                     const QList<int> rows = ZGVisibleStripRows(strip);
                     return !rows.isEmpty() && ZGThumbnailsShown(strip, rows) == rows.size();
                 },
                 kTimeoutMs);
        heartbeat.stop();
        if (!ok)
            break;
        // Thumbnails that came in the last turn, after the last beat.
        if (!drop.firstThumbnailMs)
            drop.firstThumbnailMs = heartbeat.elapsedMs();
        const double loadSeconds = heartbeat.elapsedMs() / 1e3;
        drop.stats = heartbeat.stats();
        drop.frames = project.photoCount();
        drop.addedPeakBytes = statusBytes("VmHWM:") - before;
        qint64 previews = 0;
        // Sums the bytes of each frame's preview image held by the project.
        for (qint64 i = 0; i < drop.frames; ++i)
            previews += project.itemAtIndex(i)->cgimage().sizeInBytes();
        drop.allowedBytes = project.pictureCacheLimit() + previews + ZGThumbnailCache::kCacheKilobytes * 1024;
        // -1 marks "no thumbnail", so the note prints "never".
        const double firstMs = drop.firstThumbnailMs ? double(*drop.firstThumbnailMs) : -1;
        // The note gives ratios against the limits: a 42 ms longest gap prints 0.42 of 100 ms, and
        // a 300 MB peak against 600 MB allowed prints 0.50.
        ZGPrintHeartbeatRow(qPrintable(huge.name), drop.stats, loadSeconds,
                            QStringLiteral("%1 frames, 300-frame question %2; longest gap %3 of the 100 ms limit, "
                                           "first thumbnail %4 of the 1 s limit; peak memory added %5 MB, %6 of the "
                                           "%7 MB allowed (cache bound %8 MB + previews %9 MB + thumbnails %10 MB)")
                                .arg(drop.frames)
                                .arg(drop.asked ? QStringLiteral("asked") : QStringLiteral("not asked"))
                                .arg(drop.stats.longest.ms / 100.0, 0, 'f', 2)
                                .arg(firstMs < 0 ? QStringLiteral("never") : QString::number(firstMs / 1000.0, 'f', 2))
                                .arg(drop.addedPeakBytes / kMiB)
                                .arg(double(drop.addedPeakBytes) / drop.allowedBytes, 0, 'f', 2)
                                .arg(drop.allowedBytes / kMiB)
                                .arg(project.pictureCacheLimit() / kMiB)
                                .arg(previews / kMiB)
                                .arg(ZGThumbnailCache::kCacheKilobytes / 1024));

        // Cancelled while it loads.
        emptyProject();
        loaded = false;
        // The cancel point is 400 frames, or one fewer than the whole load produced. For a
        // one-frame drop it is 0, which the next wait meets at once, so the cancel follows the
        // open straight away.
        const qint64 cancelAt = std::min<qint64>(400, drop.frames - 1);
        heartbeat.start();
        window.openFiles(huge.urls);
        // This wait also ends if the load finishes before reaching the cancel point; endedFirst
        // then reports that case.
        ok = ZGRunEventsUntil([&] { return loaded || project.photoCount() >= cancelAt; }, kTimeoutMs);
        QElapsedTimer sinceCancel;
        // The cancel clock starts before the call, so the call's own time counts toward the stop
        // time.
        sinceCancel.start();
        const bool endedFirst = loaded;
        window.loadingController().cancelProcessAction();
        // Waiting for the loaded flag relies on loadingFinished being emitted after a cancel too.
        ok = ok && ZGRunEventsUntil([&] { return loaded; }, kTimeoutMs);
        const qint64 stopMs = sinceCancel.elapsed();
        heartbeat.stop();
        if (!ok)
            break;
        std::printf("    cancelled at %lld frames: %s; %lld frames kept\n", static_cast<long long>(cancelAt),
                    endedFirst ? "the load had ended first"
                               : qPrintable(QStringLiteral("stopped in %1 ms, %2 of the 1 s limit")
                                                .arg(stopMs)
                                                .arg(stopMs / 1000.0, 0, 'f', 2)),
                    static_cast<long long>(project.photoCount()));
    }
    // The lambdas capture locals by reference, so the connection must go before those locals do.
    QObject::disconnect(finished);
    emptyProject();
    return ok;
}
