// The "gif" section: both GIF encoders against ImageMagick's convert and gifski on
// photo-like frames (or photos from `--photos DIR`), with times, sizes and quality.
#include "BenchRegistry.h"
#include "Export/ZGOptimizedGifEncoder.h"
#include "Export/ZGPlainGifEncoder.h"
#include "GifBenchFrames.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

// One table line per encoder or tool: wall and processor time, GIF size and mean PSNR against the
// source frames; note holds a failure or a remark.
struct ZGBenchRow
{
    QString name;
    double seconds = -1; // < 0: not run
    double cpuSeconds = 0;
    qint64 bytes = 0;
    double psnr = 0;
    QString note;
};

// Fixed paths are tried first, in order, then PATH; an empty result makes timeTool report the tool
// as not installed.
QString findTool(const QString &name, const QStringList &alsoTry)
{
    for (const QString &path : alsoTry) {
        if (QFileInfo(path).isExecutable())
            return path;
    }
    return QStandardPaths::findExecutable(name);
}

// Processor time (user and system) of this process, or of its finished children.
double cpuSecondsOf(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    // The microsecond parts of user and system time are added before dividing, so e.g. 600000 and
    // 700000 µs carry into 1.3 s.
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Highest resident size reached so far, in KiB as Linux reports ru_maxrss; it never falls, so
// later readings include earlier peaks.
long peakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Current resident size from /proc/self/statm, whose second field counts resident pages, taken
// here as 4 KiB each; 0 when the file cannot be read.
long residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * 4 : 0;
}

// The lambda refers to frames, so the list must outlive the returned source.
ZGGifFrameSource sourceOf(const QList<QImage> &frames)
{
    return {int(frames.size()), [&frames](int index) { return frames[index]; }, 0.1};
}

// Times one in-process encoder; the processor figure is for the whole process, so work on any of
// its threads counts. Size and PSNR are measured only on success.
template <typename Encode>
ZGBenchRow timeEncoder(const QString &name, const QString &path, const QList<QImage> &frames, Encode encode)
{
    ZGBenchRow row;
    row.name = name;
    QElapsedTimer timer;
    const double cpuBefore = cpuSecondsOf(RUSAGE_SELF);
    timer.start();
    const ZGGifResult result = encode(path);
    row.seconds = timer.elapsed() / 1000.0;
    row.cpuSeconds = cpuSecondsOf(RUSAGE_SELF) - cpuBefore;
    if (!result.ok()) {
        row.note = QStringLiteral("failed: ") + result.error;
        return row;
    }
    row.bytes = QFileInfo(path).size();
    row.psnr = ZGBenchMeanPsnr(path, frames);
    return row;
}

// Runs an external program and waits with no time limit; RUSAGE_CHILDREN grows only once a child
// has been waited for, so the difference covers this run.
ZGBenchRow timeTool(const QString &name, const QString &program, const QStringList &arguments, const QString &output,
                    const QList<QImage> &frames)
{
    ZGBenchRow row;
    row.name = name;
    // Seconds stays -1, which printRows shows as n/a.
    if (program.isEmpty()) {
        row.note = QStringLiteral("n/a (not installed)");
        return row;
    }
    QElapsedTimer timer;
    const double cpuBefore = cpuSecondsOf(RUSAGE_CHILDREN);
    timer.start();
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(-1);
    row.seconds = timer.elapsed() / 1000.0;
    row.cpuSeconds = cpuSecondsOf(RUSAGE_CHILDREN) - cpuBefore;
    // A failed start or wait, a crash or a non-zero exit code count as failure, leaving bytes and
    // PSNR at 0.
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        row.note = QStringLiteral("failed");
        return row;
    }
    row.bytes = QFileInfo(output).size();
    row.psnr = ZGBenchMeanPsnr(output, frames);
    return row;
}

// The x plain column is each row's wall time over the plain encoder's, e.g. 1.5 s against 0.5 s
// prints 3.00, or 0 when plain took no measurable time.
void printRows(const QList<ZGBenchRow> &rows, const ZGBenchRow &plain)
{
    std::printf("  %-30s %8s %8s %8s %10s %8s  %s\n", "encoder", "time s", "x plain", "cpu s", "size KiB", "PSNR dB",
                "note");
    for (const ZGBenchRow &row : rows) {
        if (row.seconds < 0) {
            std::printf("  %-30s %8s %8s %8s %10s %8s  %s\n", qPrintable(row.name), "n/a", "", "", "", "",
                        qPrintable(row.note));
            continue;
        }
        std::printf("  %-30s %8.2f %8.2f %8.2f %10.1f %8.2f  %s\n", qPrintable(row.name), row.seconds,
                    plain.seconds > 0 ? row.seconds / plain.seconds : 0.0, row.cpuSeconds, row.bytes / 1024.0,
                    row.psnr, qPrintable(row.note));
    }
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// 300 frames of 640 × 480, composed one at a time as the writer will: the plain path's
// memory beyond the frames, and the optimised path holding them all.
void runLongAnimation(const QTemporaryDir &dir)
{
    const QSize size(640, 480);
    const QImage scene = ZGBenchScene(size);
    // Frames are composed inside the callback, each a step of a 300-frame pan over the shared
    // scene, so the encoder decides how many it holds at once.
    const ZGGifFrameSource source{300, [&](int index) { return ZGBenchPanFrame(scene, size, index, 300); }, 1.0 / 30};
    std::printf("300 frames of 640x480, composed on demand:\n");

    // Both memory figures are the process peak minus the resident size here; as the peak never
    // falls, the optimised figure is at least the plain one.
    const long residentBefore = residentKiB();
    QElapsedTimer timer;
    timer.start();
    const ZGGifResult plain = ZGEncodePlainGif(source, dir.filePath(QStringLiteral("long-plain.gif")));
    std::printf("  plain:     %s in %.2f s, peak memory %.0f MiB above the start\n", plain.ok() ? "written" : "FAILED",
                timer.elapsed() / 1000.0, (peakResidentKiB() - residentBefore) / 1024.0);

    timer.restart();
    const ZGGifResult optimized = ZGEncodeOptimizedGif(source, dir.filePath(QStringLiteral("long-optimized.gif")));
    std::printf("  optimised: %s in %.2f s, peak memory %.0f MiB above the start\n",
                optimized.ok() ? "written" : qPrintable(QStringLiteral("FAILED: ") + optimized.error),
                timer.elapsed() / 1000.0, (peakResidentKiB() - residentBefore) / 1024.0);
}

// Returns false when any of the app's own six encoders writes nothing; missing or failing external
// tools do not fail the section.
bool runGifBench(const QStringList &args)
{
    const qsizetype photosAt = args.indexOf(QStringLiteral("--photos"));
    // A --photos with nothing after it gives an empty folder and generated frames.
    const QString photoFolder = photosAt >= 0 ? args.value(photosAt + 1) : QString();
    const QString convert = findTool(QStringLiteral("convert"), {QStringLiteral("/usr/bin/convert")});
    const QString gifsicle = findTool(QStringLiteral("gifsicle"), {QStringLiteral("/usr/bin/gifsicle")});
    // gifski is looked for under the bench source's node_modules and the usual global prefixes
    // before PATH.
    const QString gifski = findTool(QStringLiteral("gifski"), {QStringLiteral(LOOPSMITH_BENCH_DIR "/node_modules/gifski/bin/debian/gifski"),
                                                               QStringLiteral("/usr/lib/node_modules/gifski/bin/debian/gifski"),
                                                               QStringLiteral("/usr/local/lib/node_modules/gifski/bin/debian/gifski")});
    std::printf("convert: %s\ngifski:  %s\ngifsicle: %s\nframes:  %s\n", convert.isEmpty() ? "n/a" : qPrintable(convert),
                gifski.isEmpty() ? "n/a" : qPrintable(gifski), gifsicle.isEmpty() ? "n/a" : qPrintable(gifsicle),
                photoFolder.isEmpty() ? "generated photo-like pans" : qPrintable(photoFolder));
    QTemporaryDir dir;
    if (!dir.isValid())
        return false;
    // --short skips the 300-frame run.
    if (!args.contains(QStringLiteral("--short")))
        runLongAnimation(dir);

    bool allWritten = true;
    // --small: the smaller frames only, for a quick look on a busy machine.
    QList<QSize> sizes{QSize(360, 240), QSize(640, 480)};
    if (args.contains(QStringLiteral("--small")))
        sizes = {QSize(360, 240)};
    for (const QSize size : sizes) {
        const QImage scene = ZGBenchScene(size);
        for (const int count : {24, 96}) {
            QList<QImage> frames;
            // Photos are cycled to exactly count frames; with no folder or no readable photo the
            // list stays empty and the loop below fills it with pans.
            if (!photoFolder.isEmpty())
                frames = ZGBenchPhotoFrames(photoFolder, size, count);
            for (int i = 0; frames.size() < count; ++i)
                frames.append(ZGBenchPanFrame(scene, size, i, count));

            // PNGs for the external tools, one folder per width and count such as png-640-24;
            // four-digit zero padding keeps the names sorting in frame order.
            const QString pngFolder = dir.filePath(QStringLiteral("png-%1-%2").arg(size.width()).arg(count));
            QDir().mkpath(pngFolder);
            QStringList pngs;
            for (int i = 0; i < count; ++i) {
                pngs.append(pngFolder + QStringLiteral("/f%1.png").arg(i, 4, 10, QLatin1Char('0')));
                frames[i].save(pngs.last());
            }
            // E.g. out("plain") for 640x480 and 24 frames is plain-640-24.gif in the temporary
            // folder.
            const auto out = [&](const QString &name) {
                return dir.filePath(QStringLiteral("%1-%2-%3.gif").arg(name).arg(size.width()).arg(count));
            };

            QList<ZGBenchRow> rows;
            // Kept apart as the reference for the x plain column.
            const ZGBenchRow plain = timeEncoder(QStringLiteral("plain (imagequant + giflib)"), out("plain"), frames,
                                                 [&](const QString &path) { return ZGEncodePlainGif(sourceOf(frames), path); });
            rows.append(plain);
            rows.append(timeEncoder(QStringLiteral("plain, inter-frame"), out("inter"), frames, [&](const QString &path) {
                return ZGEncodePlainGif(sourceOf(frames), path, {}, {true, 0});
            }));
            for (const int lossy : {30, 60})
                rows.append(timeEncoder(QStringLiteral("plain, inter-frame, lossy %1").arg(lossy),
                                        out(QStringLiteral("lossy%1").arg(lossy)), frames, [&](const QString &path) {
                                            return ZGEncodePlainGif(sourceOf(frames), path, {}, {true, lossy});
                                        }));
            rows.append(timeEncoder(QStringLiteral("optimised (MagickWand)"), out("optimized"), frames,
                                    [&](const QString &path) { return ZGEncodeOptimizedGif(sourceOf(frames), path); }));
            ZGBenchRow measured = timeEncoder(
                QStringLiteral("optimised, error measured"), out("measured"), frames, [&](const QString &path) {
                    return ZGEncodeOptimizedGif(sourceOf(frames), path, {}, {true});
                });
            // Measuring the error must leave the output unchanged, so the two optimised files are
            // compared byte for byte.
            measured.note = contentsOf(out("measured")) == contentsOf(out("optimized")) ? QStringLiteral("same bytes")
                                                                                          : QStringLiteral("BYTES DIFFER");
            rows.append(measured);
            // ImageMagick's -delay counts hundredths of a second, so 10 gives 10 frames a second
            // like gifski's --fps 10; -loop 0 loops forever.
            rows.append(timeTool(QStringLiteral("convert, per-frame palettes"), convert,
                                 QStringList{QStringLiteral("-delay"), QStringLiteral("10"), QStringLiteral("-loop"),
                                             QStringLiteral("0")}
                                     + pngs + QStringList{out("convert")},
                                 out("convert"), frames));
            // -colors 256 with +map reduces all frames to one shared palette rather than one per
            // frame.
            rows.append(timeTool(QStringLiteral("convert, one palette (+map)"), convert,
                                 QStringList{QStringLiteral("-delay"), QStringLiteral("10"), QStringLiteral("-loop"),
                                             QStringLiteral("0")}
                                     + pngs
                                     + QStringList{QStringLiteral("-colors"), QStringLiteral("256"), QStringLiteral("+map"),
                                                   out("convert-map")},
                                 out("convert-map"), frames));
            rows.append(timeTool(QStringLiteral("gifski"), gifski,
                                 QStringList{QStringLiteral("-q"), QStringLiteral("--fps"), QStringLiteral("10"),
                                             QStringLiteral("-o"), out("gifski")}
                                     + pngs,
                                 out("gifski"), frames));
            // gifsicle reworks gifski's output, so without gifski it gets an empty program and is
            // reported as not installed.
            rows.append(timeTool(QStringLiteral("gifsicle -O3 --lossy=30 of gifski"), gifski.isEmpty() ? QString() : gifsicle,
                                 QStringList{QStringLiteral("-O3"), QStringLiteral("--lossy=30"), out("gifski"),
                                             QStringLiteral("-o"), out("gifsicle")},
                                 out("gifsicle"), frames));

            std::printf("\n%d frames of %dx%d:\n", count, size.width(), size.height());
            printRows(rows, plain);
            // Only the first six rows, the app's own encoders, decide the result; each must have
            // written a non-empty file.
            for (const ZGBenchRow &row : rows.mid(0, 6))
                allWritten = allWritten && row.bytes > 0;
            std::fflush(stdout);
        }
    }
    return allWritten;
}

const bool registered = ZGRegisterBench("gif", &runGifBench);

} // namespace
