// The whole GIF writer (decode, compose, quantise, write) on photo files, beside the
// optimising encoder alone on the same frames already composed; and the composition
// of one preview frame.
#include "BenchRegistry.h"
#include "GifBenchFrames.h"

#include "Canvas/ZGCanvas.h"
#include "Effects/ZGFilterManager.h"
#include "Export/ZGGifWriter.h"
#include "Export/ZGOptimizedGifEncoder.h"
#include "Export/ZGPlainGifEncoder.h"
#include "Model/ZGDataManager.h"
#include "Overlays/ZGOverlayManager.h"
#include "Platform/ZGPreferences.h"
#include "Platform/ZGUserDefaults.h"
#include "Utility/ZGFileUtility.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// Hashes the whole file with SHA-256; a file that cannot be opened gives an empty array instead.
QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Photo files: the given folder's, else generated ones written as JPEG.
QStringList photoFiles(const QStringList &args, const QString &scratch)
{
    // The folder is used only when a value follows --photos and at least one image file is found
    // below it; the list is sorted so frame order does not depend on listing order.
    const qsizetype at = args.indexOf(QStringLiteral("--photos"));
    if (at >= 0 && at + 1 < args.size()) {
        QStringList files = ZGListImageFilesBelow(args.at(at + 1));
        files.sort();
        if (!files.isEmpty())
            return files;
    }
    QStringList files;
    // The scene is 3200 x 2400 and each of the 24 JPEGs (quality 90) is a 1600 x 1200 frame made
    // from it by ZGBenchPanFrame for index i of 24.
    const QImage scene = ZGBenchScene(QSize(3200, 2400));
    for (int i = 0; i < 24; ++i) {
        files.append(scratch + QStringLiteral("/photo%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
        ZGBenchPanFrame(scene, QSize(1600, 1200), i, 24).save(files.last(), "JPEG", 90);
    }
    return files;
}

bool runWriterBench(const QStringList &args)
{
    // Holds the defaults file, any generated photos and both GIFs, and is deleted on every return,
    // the early false ones included.
    QTemporaryDir scratch;
    const QStringList photos = photoFiles(args, scratch.path());
    // Defaults live in an ini file in the scratch folder and are registered for this run.
    ZGUserDefaults store(scratch.filePath("defaults.ini"));
    ZGRegisterDefaults(&store);
    ZGFilterManager &filters = ZGFilterManager::filterManager();
    ZGOverlayManager overlays;

    std::printf("%-22s %10s %10s %10s %8s %s\n", "frames", "writer s", "encoder s", "ratio", "same", "path");
    // Four rows: 24 and then 96 frames, each optimised and then plain; with 24 photos, 96 frames
    // use each photo four times through i % photos.size().
    for (const int count : {24, 96}) {
        for (const bool optimized : {true, false}) {
            // A new project for each row, so each writer run starts with no decoded pictures from
            // the row before.
            ZGDataManager project(&store);
            project.setFrameSize(QSizeF(640, 480));
            project.setOptimized(optimized);
            for (int i = 0; i < count; ++i)
                project.addItem(ZGImageBrowserItem::forFile(photos.at(i % photos.size())));
            // One snapshot of project, filters and overlays feeds both the timed write and the
            // composition below.
            const ZGGifProject gifProject = ZGGifProject::fromProject(project, filters, overlays);

            // The whole run, from files (decoded pictures are kept by the project, as in the app).
            ZGGifWriter writer(gifProject);
            QElapsedTimer timer;
            timer.start();
            const QString whole = scratch.filePath("whole.gif");
            if (!writer.write(whole).ok())
                return false;
            const double wholeSeconds = timer.nsecsElapsed() / 1e9;

            // The encoder alone on the same frames composed beforehand.
            QList<QImage> composed;
            // Composed outside the timer and by the same writer, so the encoder alone gets the
            // frames the writer encoded, and its time excludes composition.
            for (int i = 0; i < count; ++i)
                composed.append(writer.composeOutputFrame(i));
            ZGGifFrameSource source;
            source.frameCount = count;
            source.delay = project.delay();
            // Captures composed by reference, so the list must outlive the encode call; both live
            // in this loop body.
            source.frameAt = [&composed](int i) { return composed.at(i); };
            const QString alone = scratch.filePath("alone.gif");
            timer.restart();
            const ZGGifResult result = optimized ? ZGEncodeOptimizedGif(source, alone) : ZGEncodePlainGif(source, alone);
            const double aloneSeconds = timer.nsecsElapsed() / 1e9;
            if (!result.ok())
                return false;
            // Ratio is writer time over encoder time, e.g. 6.0 s and 1.5 s print 4.00; "same"
            // compares the two GIFs' hashes only for the optimised encoder, and plain rows show
            // "-".
            std::printf("%-22s %10.2f %10.2f %10.2f %8s %s\n",
                        qPrintable(QStringLiteral("%1 @ 640x480").arg(count)), wholeSeconds, aloneSeconds,
                        wholeSeconds / aloneSeconds,
                        optimized ? (fileHash(whole) == fileHash(alone) ? "yes" : "NO") : "-",
                        optimized ? "optimised" : "plain");
            std::fflush(stdout);
        }
    }

    // One preview frame composed from a decoded picture (fit, with an effect).
    ZGDataManager project(&store);
    project.setFrameSize(QSizeF(640, 480));
    project.addItem(ZGImageBrowserItem::forFile(photos.first()));
    // The picture is decoded before the loop, so the timings cover composition only.
    project.cacheAtIndex(0);
    // Effect index 4, or the last effect when there are fewer than five.
    filters.setFilterIndex(std::min<qint64>(4, filters.filterCount() - 1));
    filters.setSaturation(1.2);
    QImage surface(640, 480, QImage::Format_ARGB32_Premultiplied);
    QList<double> times;
    // Fifteen runs, each with a new canvas; the painter is made before the timer starts, and after
    // sorting the median is times.at(7).
    for (int i = 0; i < 15; ++i) {
        ZGCanvas canvas(project, filters);
        canvas.setFrameIndex(0);
        canvas.setPreviewRect(QRectF(0, 0, 640, 480));
        QPainter painter(&surface);
        QElapsedTimer timer;
        timer.start();
        canvas.drawInContext(painter, 480);
        times.append(timer.nsecsElapsed() / 1e6);
    }
    // Undoes the effect and saturation set above on the manager returned by filterManager().
    filters.resetFilter();
    std::sort(times.begin(), times.end());
    std::printf("\npreview frame 640x480 with an effect, composed from the decoded picture: median %.2f ms\n",
                times.at(times.size() / 2));
    return true;
}

// Registered during static initialisation; the name "writer" selects this section on the command
// line.
const bool registered = ZGRegisterBench("writer", &runWriterBench);

} // namespace
