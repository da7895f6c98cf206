// loopsmith-bench video: exact frames from a movie against one decoding pass and
// against one accurate seek per frame, their exactness, the video window's first
// picture and scrubbing, and the memory of a 1,000-frame movie project.
#include "BenchRegistry.h"
#include "UiHeartbeat.h"
#include "ZGTestMovies.h"

#include "MainWindow/ZGMainWindowController.h"
#include "Video/ZGAssetImageGenerator.h"
#include "Video/ZGVideoBar.h"
#include "Video/ZGVideoTimeLists.h"
#include "Video/ZGVideoView.h"
#include "Video/ZGVideoWindowController.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <sys/resource.h>

namespace {

// The number of evenly spread times that exactFrames asks for; the printed lines and targets state
// this count as 96.
constexpr int kExactFrames = 96;

// CPU time of the whole process (every thread) in milliseconds: on a shared machine
// it tells the work apart from the waiting for a core.
double processCpuMs()
{
    // ru_utime and ru_stime each split into seconds and microseconds, and both parts are summed
    // into milliseconds. For example, 2 s plus 500,000 µs gives 2,500 ms.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

double psnr(const QImage &a, const QImage &b)
{
    // Different sizes or a null picture score 0, below any target, so a failed frame fails the
    // exactness check.
    if (a.size() != b.size() || a.isNull())
        return 0;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const int dr = qRed(p[col]) - qRed(q[col]), dg = qGreen(p[col]) - qGreen(q[col]),
                      db = qBlue(p[col]) - qBlue(q[col]);
            sum += dr * dr + dg * dg + db * db;
        }
    }
    // The mean squared error runs over all three channels of every pixel. Equal pictures give 0
    // and an infinite PSNR, which std::isinf later prints as identical.
    const double mse = sum / (3.0 * x.width() * x.height());
    return mse == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 / mse);
}

QString makeClip(const QString &folder)
{
    ZGTestMovie movie;
    movie.size = QSize(1920, 1080);
    movie.fps = 30;
    // 21 seconds at 30 fps gives 630 frames, with a key frame every 60 frames (2 s).
    movie.frames = 30 * 21;
    movie.keyFrameInterval = 60;
    movie.textured = true;
    movie.bitRate = 8'000'000;
    // Falls back to mpeg4 where no libx264 encoder is present.
    movie.codec = ZGHasVideoEncoder(QStringLiteral("libx264")) ? QStringLiteral("libx264") : QStringLiteral("mpeg4");
    const QString path = folder + QStringLiteral("/clip-1080p30.mp4");
    std::printf("making a 1080p30 clip of 21 s with 2-second key frames (%s)...\n", qPrintable(movie.codec));
    std::fflush(stdout);
    return ZGWriteTestMovie(path, movie) ? path : QString();
}

bool exactFrames(const QString &clip)
{
    auto pass = ZGAssetImageGenerator::create(clip);
    if (!pass)
        return false;
    const ZGMediaTime duration = pass->asset().duration;
    const QList<ZGMediaTime> times = ZGTimesOfCount(0, duration.seconds(), duration, kExactFrames);

    // One plain decoding pass over the spanned part (no picture conversion).
    QElapsedTimer clock;
    clock.start();
    double cpu = processCpuMs();
    int decoded = 0;
    // Counts frames decoded without picture conversion; this timed pass is the yardstick for the
    // exact-frame run.
    while (pass->skipFrame())
        ++decoded;
    const double passMs = clock.elapsed();
    // CPU time is taken beside wall time, so a busy shared machine shows up as a difference
    // between the two.
    const double passCpuMs = processCpuMs() - cpu;

    // A fresh generator, so the exact run does not start where the pass ended.
    auto generator = ZGAssetImageGenerator::create(clip);
    clock.restart();
    cpu = processCpuMs();
    QList<QImage> pictures;
    for (const ZGMediaTime &t : times)
        pictures.append(generator->copyImageAtTime(t));
    const double exactMs = clock.elapsed();
    const double exactCpuMs = processCpuMs() - cpu;

    // One accurate seek per frame, as a fresh process would do it (open, seek to the
    // key frame before, decode to the time); measured on every fourth time.
    clock.restart();
    int seekSamples = 0;
    // Uses every fourth of the 96 times, giving 24 samples. Each sample gets its own generator, so
    // each pays an open and a seek; the mean times 96 estimates seeking for all frames.
    for (int i = 0; i < times.size(); i += 4, ++seekSamples) {
        auto single = ZGAssetImageGenerator::create(clip);
        single->copyImageAtTime(times.at(i));
    }
    const double perSeekMs = double(clock.elapsed()) / seekSamples;
    const double seekAllMs = perSeekMs * times.size();

    // Exactness: each picture against the frame a plain decode from the start shows
    // at that time (one more pass).
    double worst = INFINITY;
    auto plain = ZGAssetImageGenerator::create(clip);
    // Walks a plain decode with one frame of lookahead: current is the last frame whose time is at
    // or before the asked time.
    std::optional<ZGVideoFrame> current = plain->nextFrame();
    std::optional<ZGVideoFrame> next = plain->nextFrame();
    for (int i = 0; i < times.size() && current; ++i) {
        // The times increase, so the walk only moves forward and the whole check costs one more
        // pass.
        while (next && next->time.value <= times.at(i).value) {
            current = next;
            next = plain->nextFrame();
        }
        // Keeps the lowest PSNR over all frames.
        worst = std::min(worst, psnr(pictures.at(i), current->picture));
    }

    std::printf("96 exact frames over %.1f s: %.0f ms; one decoding pass (%d frames) %.0f ms -> %.2f x the pass "
                "(target <= 1.3)\n",
                duration.seconds(), exactMs, decoded, passMs, exactMs / passMs);
    std::printf("the same in CPU time of all threads: %.0f ms against %.0f ms -> %.2f x the pass\n", exactCpuMs,
                passCpuMs, exactCpuMs / passCpuMs);
    std::printf("one accurate seek per frame: %.0f ms each, %.0f ms for 96 -> exact frames %.1f x faster (target >= 5)\n",
                perSeekMs, seekAllMs, seekAllMs / exactMs);
    std::printf("seeks made for the 96 frames: %d\n", generator->seekCount());
    std::printf("exactness against a plain decode, all 96 frames: worst PSNR %s dB (target >= 45)\n",
                std::isinf(worst) ? "inf (identical)" : qPrintable(QString::number(worst, 'f', 1)));
    // Passes only when all three targets hold: at most 1.3 times the pass, at least 5 times faster
    // than per-frame seeks, and a worst PSNR of at least 45 dB.
    return exactMs / passMs <= 1.3 && seekAllMs / exactMs >= 5 && worst >= 45;
}

bool videoWindow(const QString &clip)
{
    ZGMainWindowController window;
    window.resize(1280, 800);
    window.show();
    ZGVideoWindowController &video = *window.videoWC();
    ZGUiHeartbeat heartbeat;
    QElapsedTimer clock;
    clock.start();
    heartbeat.start();
    video.setVideoWithURL(clip);
    auto *view = video.findChild<ZGVideoView *>(QStringLiteral("videoView"));
    // Pumps events in 1 ms slices until the view has a picture, giving up after 10 s; the elapsed
    // time becomes the first-picture figure.
    while (view->picture().isNull() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    const double firstMs = clock.elapsed();
    // Taken while the heartbeat still runs and before start() clears the gaps for scrubbing.
    const ZGUiHeartbeat::Stats opening = heartbeat.stats();

    // Scrub: drag along the whole bar for two seconds.
    auto *bar = video.findChild<ZGVideoBar *>(QStringLiteral("videoBar"));
    // The press lands 6 px in from the bar's left edge, the same margin the drag keeps at both
    // ends.
    const QPoint start(6, 9);
    QMouseEvent press(QEvent::MouseButtonPress, start, bar->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &press);
    heartbeat.start();
    clock.restart();
    int moves = 0;
    while (clock.elapsed() < 2000) {
        // Sweeps the bar once per second, from x = 6 to width - 6. For example, on a 1,012-px bar
        // at 500 ms into a second, x = 6 + 500 * 1,000 / 1,000 = 506.
        const int x = 6 + int((clock.elapsed() % 1000) * (bar->width() - 12) / 1000);
        QMouseEvent move(QEvent::MouseMove, QPoint(x, 9), bar->mapToGlobal(QPoint(x, 9)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &move);
        ++moves;
        // Up to 15 ms of events between moves lets the bar and the video view react between drag
        // steps.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 15);
    }
    const ZGUiHeartbeat::Stats scrubbing = heartbeat.stats();
    heartbeat.stop();
    video.closeAction();
    std::printf("video window: first picture %.0f ms after the file was chosen (target < 300); longest UI gap "
                "while opening %.1f ms\n",
                firstMs, opening.longest.ms);
    std::printf("scrubbing (%d drag events in 2 s): longest UI gap %.1f ms (of it the UI thread ran %.1f, waited "
                "for a core %.1f, slept %.1f), p99 %.1f ms, gaps over 50 ms: %d (target: none)\n",
                moves, scrubbing.longest.ms, scrubbing.longest.runMs, scrubbing.longest.queuedMs,
                scrubbing.longest.sleptMs(), scrubbing.p99Ms, scrubbing.over50Ms);
    // The longest gap while opening is printed but does not decide the result.
    return firstMs < 300 && scrubbing.over50Ms == 0;
}

bool cliMemory(const QString &clip, const QString &folder)
{
    const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/loopsmith-cli");
    if (!QFileInfo::exists(cli)) {
        std::printf("loopsmith-cli not found beside the bench; memory not measured\n");
        return false;
    }
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    process.start(cli, {QStringLiteral("make"), QStringLiteral("-o"), folder + QStringLiteral("/thousand.gif"),
                        QStringLiteral("--plain"), QStringLiteral("--video"), clip, QStringLiteral("--count"),
                        QStringLiteral("1000")});
    // -1 waits with no time limit.
    process.waitForFinished(-1);
    rusage usage{};
    // RUSAGE_CHILDREN reports the peak resident size among waited-for children, in kilobytes on
    // Linux. Dividing by 1024 gives MB, and 1536 MB is the 1.5 GB limit.
    getrusage(RUSAGE_CHILDREN, &usage);
    const double peakMb = usage.ru_maxrss / 1024.0;
    std::printf("loopsmith-cli, 1,000 frames of the 1080p clip written as a GIF: exit %d in %.1f s, peak RSS %.0f MB "
                "= %.2f x the 1.5 GB limit\n",
                process.exitCode(), clock.elapsed() / 1000.0, peakMb, peakMb / 1536.0);
    return process.exitCode() == 0 && peakMb <= 1536;
}

bool runVideoBench(const QStringList &args)
{
    QTemporaryDir scratch;
    QString clip;
    const qsizetype given = args.indexOf(QStringLiteral("--video"));
    // --video uses the given file; otherwise a clip is generated in the scratch folder.
    if (given >= 0 && given + 1 < args.size())
        clip = args.at(given + 1);
    else
        clip = makeClip(scratch.path());
    const qsizetype save = args.indexOf(QStringLiteral("--save-clip"));
    // --save-clip keeps a copy of the clip beyond the scratch folder's life.
    if (save >= 0 && save + 1 < args.size() && !clip.isEmpty())
        QFile::copy(clip, args.at(save + 1));
    if (clip.isEmpty()) {
        std::printf("could not make the clip\n");
        return false;
    }
    // Each part runs into its own variable, so a failing part does not skip the ones after it.
    const bool exact = exactFrames(clip);
    const bool window = videoWindow(clip);
    // --no-memory counts the memory check as passed without running the CLI.
    const bool memory = args.contains(QStringLiteral("--no-memory")) || cliMemory(clip, scratch.path());
    return exact && window && memory;
}

// The namespace-scope initializer registers the bench during static initialisation, before main
// runs.
const bool registered = ZGRegisterBench("video", &runVideoBench);

} // namespace
