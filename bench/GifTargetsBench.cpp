// The "gif-targets" section: the plain encoder with its size options against gifski
// and gifsicle at equal quality, fitting to a size limit, and the size estimate.
// `--photos DIR` takes photos for the slide show, `--video FILE` ten seconds of a movie
// (else a clip made here with libav), `--only photos|video` compares on one input
// alone, `--no-fit` leaves fitting out.
#include "BenchRegistry.h"
#include "Export/ZGGifSizeFit.h"
#include "Export/ZGPlainGifEncoder.h"
#include "GifBenchFrames.h"
#include "Model/ZGImageBrowserItem.h"
#include "Video/ZGVideoAsset.h"
#include "Video/ZGVideoExtraction.h"
#include "Video/ZGVideoTimeLists.h"
#include "ZGTestMovies.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <map>

namespace {

// Half width, in dB, of the band around a peer's PSNR inside which one of our encodes counts as
// equal quality; matching() uses it and the MISSED lines print it.
constexpr double psnrWindow = 0.3;

// One input under comparison; name goes into file names, picks the input for --only and chooses
// which targets apply.
struct ZGBenchInput
{
    QString name;
    QList<QImage> frames;
    // Paths of the frames saved as PNG, the files gifski reads; the pan input used only for
    // fitting leaves this empty.
    QStringList pngs;
};

// All zero means the tool was absent or failed; callers test bytes > 0 before comparing.
struct ZGMeasured
{
    qint64 bytes = 0;
    double psnr = 0;
    double seconds = 0;
};

// Looks in the bench folder's npm install first, then a global npm install, then PATH; an empty
// result makes runTool return an all-zero measurement.
QString gifskiPath()
{
    for (const QString &path : {QStringLiteral(LOOPSMITH_BENCH_DIR "/node_modules/gifski/bin/debian/gifski"),
                                QStringLiteral("/usr/lib/node_modules/gifski/bin/debian/gifski")}) {
        if (QFileInfo(path).isExecutable())
            return path;
    }
    return QStandardPaths::findExecutable(QStringLiteral("gifski"));
}

// Times on a shared machine wander by a tenth or more from run to run: the time of a
// run compared is the best of a few.
constexpr int timedRuns = 3;

// Runs the program `runs` times and keeps the shortest wall time; size and PSNR are read once,
// from the file the last run wrote. A run that does not finish, crashes or exits non-zero makes
// the whole measurement zero.
ZGMeasured runTool(const QString &program, const QStringList &arguments, const QString &output,
                   const QList<QImage> &frames, int runs = 1)
{
    ZGMeasured m;
    if (program.isEmpty())
        return m;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, arguments);
        // A timeout of -1 waits as long as the tool needs.
        if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return {};
        const double seconds = timer.elapsed() / 1000.0;
        // The first run seeds the minimum, so later runs can only lower it.
        m.seconds = run == 0 ? seconds : std::min(m.seconds, seconds);
    }
    m.bytes = QFileInfo(output).size();
    m.psnr = ZGBenchMeanPsnr(output, frames);
    return m;
}

// A ten-second movie as a camera would make it, encoded with libav (H.264 where this
// libavcodec has it, else MPEG-4) at 30 frames a second.
QString makeBenchMovie(const QString &folder, QSize size)
{
    ZGTestMovie movie;
    movie.size = size;
    movie.fps = 30;
    movie.frames = 300;
    movie.keyFrameInterval = 60;
    // Frames 0, 60, 120 … are key frames: 300 frames at 30 fps give ten seconds.
    movie.codec = ZGHasVideoEncoder(QStringLiteral("libx264")) ? QStringLiteral("libx264") : QStringLiteral("mpeg4");
    const QImage scene = ZGBenchScene(size);
    // Frame k is the scene at k / 30 s with its own grain seed, e.g. frame 150 at 5 s seeded 1150.
    // The lambda holds scene by reference, which lives until ZGWriteTestMovie returns.
    movie.picture = [&scene, size](int k) { return ZGBenchVideoFrame(scene, size, k / 30.0, quint32(1000 + k)); };
    const QString path = folder + QStringLiteral("/clip.mp4");
    std::printf("making a 10-second %dx%d clip at 30 fps (%s)...\n", size.width(), size.height(),
                qPrintable(movie.codec));
    std::fflush(stdout);
    // An empty path on failure; runGifTargets then gets no frames and stops.
    return ZGWriteTestMovie(path, movie) ? path : QString();
}

// The frames the app takes from the first ten seconds of a movie at 10 frames a
// second, each shrunk to fit within fit; empty when the movie cannot be read.
QList<QImage> movieFrames(const QString &path, QSize fit)
{
    QString error;
    const auto asset = ZGLoadVideoAsset(path, &error);
    if (!asset) {
        std::printf("cannot read the movie %s: %s\n", qPrintable(path), qPrintable(error));
        return {};
    }
    // At most ten seconds; a shorter movie is taken whole.
    const double end = std::min(10.0, asset->duration.seconds());
    QList<QImage> frames;
    ZGVideoExtractionCallbacks callbacks;
    // Frames larger than fit shrink with their aspect ratio kept, e.g. 1920x1080 into 640x360
    // gives 640x360; smaller ones keep their size. All end in premultiplied ARGB, one format for
    // every input.
    callbacks.add = [&frames, fit](std::shared_ptr<ZGImageBrowserItem> item) {
        QImage picture = item->takeFullPicture();
        if (picture.width() > fit.width() || picture.height() > fit.height())
            picture = picture.scaled(fit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        frames.append(picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        return true;
    };
    // Frame times run from 0 to end at 10 a second, the rate the GIF encoders are given.
    ZGExtractVideoFrames(path, ZGTimesWithRate(0, end, asset->duration, 10), ZGMediaTime{0, asset->duration.scale},
                         callbacks);
    return frames;
}

// The plain encoder on one input, every lossy level encoded at most once.
class ZGOurEncodes
{
public:
    // Keeps a reference to the input, which must outlive this object; in runGifTargets both live
    // within one loop pass.
    ZGOurEncodes(const ZGBenchInput &input, const QString &folder)
        : m_input(input)
        , m_folder(folder)
    {
    }

    // Memoised per lossy level: the first request encodes into a level-specific file, measures
    // size and PSNR, deletes the file and prints a line. A failed encode is cached too, with
    // negative seconds and zero size and PSNR, so it is never retried. The reference returned
    // stays valid because std::map never moves its nodes.
    const ZGMeasured &at(int lossy)
    {
        if (const auto it = m_done.find(lossy); it != m_done.end())
            return it->second;
        ZGMeasured m;
        const QString path = m_folder + QStringLiteral("/ours-%1-%2.gif").arg(m_input.name).arg(lossy);
        m.seconds = encode(lossy, path);
        if (m.seconds >= 0) {
            m.bytes = QFileInfo(path).size();
            m.psnr = ZGBenchMeanPsnr(path, m_input.frames);
        }
        QFile::remove(path);
        std::printf("    ours, lossy %3d: %8.1f KiB  %6.2f dB  %6.2f s\n", lossy, m.bytes / 1024.0, m.psnr, m.seconds);
        std::fflush(stdout);
        return m_done.emplace(lossy, m).first->second;
    }

    // The best time of `runs` encodes at a level, the one already done among them.
    double bestSeconds(int lossy, int runs)
    {
        // The encode made by at() counts as the first of the runs; the rest write to one shared
        // scratch file, and failed reruns are ignored.
        double best = at(lossy).seconds;
        const QString path = m_folder + QStringLiteral("/ours-timed.gif");
        for (int run = 1; run < runs; ++run) {
            const double seconds = encode(lossy, path);
            if (seconds >= 0)
                best = std::min(best, seconds);
        }
        QFile::remove(path);
        return best;
    }

    // The smallest of our files whose PSNR lies within the window of psnr: levels
    // are searched by bisection, PSNR falling as the level rises.
    std::optional<std::pair<int, ZGMeasured>> matching(double psnr)
    {
        // Level 0 is the best quality: if even it falls below the band, no level can match.
        // Otherwise lo is kept at a level whose PSNR clears the band's low edge by 0.05 dB and hi
        // at one that does not.
        int lo = 0, hi = 100;
        if (at(lo).psnr < psnr - psnrWindow)
            return std::nullopt;
        // When even level 100 clears it, lo = hi ends the search at once.
        if (at(hi).psnr >= psnr - psnrWindow + 0.05)
            lo = hi;
        for (int step = 0; step < 8 && hi - lo > 1; ++step) {
            // Eight halvings are enough for 0..100. Example with target 40 dB (edge 39.75): 45 dB
            // at 0, 35 at 100, 38 at 50 → hi = 50, 40 at 25 → lo = 25, and so on.
            const int mid = (lo + hi) / 2;
            (at(mid).psnr >= psnr - psnrWindow + 0.05 ? lo : hi) = mid;
        }
        // The answer is the smallest file among every level measured so far, those from earlier
        // calls included. A level too far above the target is left out too: 45 dB does not match
        // 40.
        std::optional<std::pair<int, ZGMeasured>> best;
        for (const auto &[lossy, m] : m_done) {
            if (std::abs(m.psnr - psnr) <= psnrWindow && (!best || m.bytes < best->second.bytes))
                best = std::make_pair(lossy, m);
        }
        return best;
    }

private:
    // Seconds the encode took; negative when it failed.
    double encode(int lossy, const QString &path) const
    {
        // Frames are handed out by index at 0.1 s each, the 10 frames a second gifski is given;
        // fitRuns scales the same field with frameStep.
        const QList<QImage> &frames = m_input.frames;
        const ZGGifFrameSource source{int(frames.size()), [&frames](int i) { return frames[i]; }, 0.1};
        QElapsedTimer timer;
        timer.start();
        // Timing covers the whole encode, including writing the file.
        return ZGEncodePlainGif(source, path, {}, {true, lossy}).ok() ? timer.elapsed() / 1000.0 : -1.0;
    }

    // A reference member: the object cannot be reassigned and must not outlive the input.
    const ZGBenchInput &m_input;
    QString m_folder;
    std::map<int, ZGMeasured> m_done;
};

// The frames of a variant: scaled, every frameStep-th, and the sample of those.
QList<QImage> variantFrames(const QList<QImage> &frames, const ZGGifVariant &variant, const QList<int> &sample)
{
    // A frameStep below 1 counts as 1. Example: 96 frames at step 3 keep indices 0, 3 … 93, 32
    // frames; scale 0.5 turns 640x480 into 320x240, never below 1x1.
    QList<QImage> stepped;
    for (qsizetype i = 0; i < frames.size(); i += std::max(1, variant.frameStep)) {
        const QImage &f = frames[i];
        stepped.append(variant.scale < 1.0 ? f.scaled((QSizeF(f.size()) * variant.scale).toSize().expandedTo(QSize(1, 1)),
                                                      Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                            : f);
    }
    // An empty sample means every stepped frame.
    if (sample.isEmpty())
        return stepped;
    QList<QImage> picked;
    // Sample positions index the stepped list; value() gives a null image for a position past its
    // end.
    for (const int i : sample)
        picked.append(stepped.value(i));
    return picked;
}

// Each failed size limit adds one to failures.
void fitRuns(const ZGBenchInput &input, const QString &folder, int &failures)
{
    // The encoder ZGFitGifToSize calls for each candidate variant: the variant's frames at its
    // lossy level and colour count. The frame time grows with frameStep, 0.3 s at step 3, so the
    // clip keeps its length.
    const ZGGifVariantEncoder encode = [&input](const ZGGifVariant &variant, const QList<int> &sample,
                                                const QString &path, const ZGGifProgress &progress) {
        const QList<QImage> frames = variantFrames(input.frames, variant, sample);
        const ZGGifFrameSource source{int(frames.size()), [&frames](int i) { return frames[i]; },
                                      0.1 * std::max(1, variant.frameStep)};
        return ZGEncodePlainGif(source, path, progress, {true, variant.lossy, variant.colours});
    };
    for (const int megabytes : {2, 5, 10}) {
        // Decimal megabytes: 2 MB is 2,000,000 bytes.
        const qint64 limit = qint64(megabytes) * 1'000'000;
        const QString path = folder + QStringLiteral("/fit-%1-%2.gif").arg(input.name).arg(megabytes);
        QElapsedTimer timer;
        timer.start();
        const ZGGifFitResult fit = ZGFitGifToSize(encode, int(input.frames.size()), true, limit, path);
        // E.g. 1,960,000 bytes under a 2 MB limit gives 0.98.
        const double share = double(fit.bytes) / double(limit);
        // A GIF that fits as the project asks for it is written so, however far under.
        const bool asAsked = fit.result.ok() && fit.variant == ZGGifVariant{};
        // Met means written, not over the limit, at least 95 % of it unless the default variant
        // already fits, and at most three full encodes.
        const bool met = fit.result.ok() && share <= 1.0 && (share >= 0.95 || asAsked) && fit.fullEncodes <= 3;
        failures += met ? 0 : 1;
        std::printf("  fit %-7s to %2d MB: %s, %.3f of the limit, %d full encodes, lossy %d, %d colours, "
                    "scale %.2f, every %d. frame, %.1f s  %s\n",
                    qPrintable(input.name), megabytes, fit.result.ok() ? "written" : "NOT WRITTEN", share,
                    fit.fullEncodes, fit.variant.lossy, fit.variant.colours, fit.variant.scale, fit.variant.frameStep,
                    timer.elapsed() / 1000.0, met ? (asAsked ? "ok (fits as asked)" : "ok") : "MISSED");
        std::fflush(stdout);
        QFile::remove(path);
    }
}

// The estimate the settings panel shows: a sample of frames encoded, scaled to all.
void estimateRun(const ZGBenchInput &input, int lossy, qint64 wholeBytes, const QString &folder, int &failures)
{
    // Samples the default variant's frames at ZGGifSamplePositions, then scales the sample's size
    // up to the whole frame count.
    const QList<int> sample = ZGGifSamplePositions(int(input.frames.size()));
    const QList<QImage> frames = variantFrames(input.frames, {}, sample);
    const QString path = folder + QStringLiteral("/estimate.gif");
    const ZGGifFrameSource source{int(frames.size()), [&frames](int i) { return frames[i]; }, 0.1};
    // A failed encode, or a whole size of zero from a failed level, counts as a miss without a
    // printed line.
    if (!ZGEncodePlainGif(source, path, {}, {true, lossy}).ok() || wholeBytes <= 0) {
        ++failures;
        return;
    }
    const double estimate = ZGGifEstimateFromSample(path, sample, int(input.frames.size()));
    // E.g. an estimate of 1.10 MB against 1.00 MB real gives 1.10, inside the ±0.15 tolerance;
    // 0.84 would miss.
    const double ratio = estimate / double(wholeBytes);
    const bool met = std::abs(ratio - 1.0) <= 0.15;
    failures += met ? 0 : 1;
    std::printf("  estimate %-7s lossy %3d: %.3f of the real size (%d sample frames)  %s\n", qPrintable(input.name),
                lossy, ratio, int(sample.size()), met ? "ok" : "MISSED");
    QFile::remove(path);
}

// Returns false only without a scratch folder or without movie frames; missed targets are counted
// and printed, never returned.
bool runGifTargets(const QStringList &args)
{
    const QString gifski = gifskiPath();
    const QString gifsicle = QStandardPaths::findExecutable(QStringLiteral("gifsicle"));
    std::printf("gifski:   %s\ngifsicle: %s\n", gifski.isEmpty() ? "n/a (npm install in bench/)" : qPrintable(gifski),
                gifsicle.isEmpty() ? "n/a" : qPrintable(gifsicle));
    // The temporary folder and every file in it are removed when the function returns.
    QTemporaryDir dir;
    if (!dir.isValid())
        return false;

    // Photos: a slide show of 96 frames at 640 × 480, each a new picture.
    QList<ZGBenchInput> inputs;
    {
        const QSize size(640, 480);
        ZGBenchInput photos{QStringLiteral("photos"), {}, {}};
        // The folder is the next argument; without one args.value gives an empty string.
        const qsizetype at = args.indexOf(QStringLiteral("--photos"));
        if (at >= 0)
            photos.frames = ZGBenchPhotoFrames(args.value(at + 1), size, 96);
        const QImage scene = ZGBenchScene(size);
        // Tops up to 96 with pan frames of a generated scene, so with no readable photos the input
        // is one 96-frame pan.
        for (int i = 0; photos.frames.size() < 96; ++i)
            photos.frames.append(ZGBenchPanFrame(scene, size, i, 96));
        inputs.append(photos);
    }
    {
        // Ten seconds of a movie at 10 frames a second, taken as the app takes them.
        const QSize size(640, 360);
        const qsizetype at = args.indexOf(QStringLiteral("--video"));
        // --video FILE takes that movie; otherwise a clip is made in the scratch folder.
        const QString movie = at >= 0 ? args.value(at + 1) : makeBenchMovie(dir.path(), size);
        ZGBenchInput video{QStringLiteral("video"), movieFrames(movie, size), {}};
        if (video.frames.isEmpty()) {
            std::printf("no frames from the movie %s\n", qPrintable(movie));
            return false;
        }
        inputs.append(video);
    }
    for (ZGBenchInput &input : inputs) {
        const QString folder = dir.filePath(input.name);
        QDir().mkpath(folder);
        for (int i = 0; i < input.frames.size(); ++i) {
            // Zero-padded names keep the order gifski reads them in: frame 7 is f0007.png.
            input.pngs.append(folder + QStringLiteral("/f%1.png").arg(i, 4, 10, QLatin1Char('0')));
            input.frames[i].save(input.pngs.last());
        }
    }

    int failures = 0;
    const bool peersOnly = args.contains(QStringLiteral("--no-fit"));
    // --only NAME: the peers' comparison on that input alone.
    const qsizetype onlyAt = args.indexOf(QStringLiteral("--only"));
    const QString only = onlyAt >= 0 ? args.value(onlyAt + 1) : QString();
    // --only skips the other inputs here only; fitting below still runs on every input unless
    // --no-fit is given.
    for (const ZGBenchInput &input : inputs) {
        if (!only.isEmpty() && input.name != only)
            continue;
        // first() is safe: photos always has 96 frames and empty video frames returned earlier.
        std::printf("\n%s: %d frames of %dx%d\n", qPrintable(input.name), int(input.frames.size()),
                    input.frames.first().width(), input.frames.first().height());
        const QString gifskiOut = dir.filePath(input.name + QStringLiteral("-gifski.gif"));
        const ZGMeasured ski = runTool(gifski, QStringList{QStringLiteral("-q"), QStringLiteral("--fps"),
                                                           QStringLiteral("10"), QStringLiteral("-o"), gifskiOut}
                                                   + input.pngs,
                                       gifskiOut, input.frames, timedRuns);
        const QString sicleOut = dir.filePath(input.name + QStringLiteral("-gifsicle.gif"));
        // gifsicle recompresses gifski's output, so it runs only when gifski wrote a file, and its
        // time leaves out gifski's.
        const ZGMeasured sicle = ski.bytes > 0 ? runTool(gifsicle,
                                                         {QStringLiteral("-O3"), QStringLiteral("--lossy=30"),
                                                          gifskiOut, QStringLiteral("-o"), sicleOut},
                                                         sicleOut, input.frames)
                                               : ZGMeasured();
        std::printf("    gifski:                %8.1f KiB  %6.2f dB  %6.2f s\n", ski.bytes / 1024.0, ski.psnr,
                    ski.seconds);
        std::printf("    gifsicle -O3 --lossy=30 of gifski: %8.1f KiB  %6.2f dB  %6.2f s (after gifski)\n",
                    sicle.bytes / 1024.0, sicle.psnr, sicle.seconds);
        // One encoder cache per input; files go to the scratch root, named by input and level.
        ZGOurEncodes ours(input, dir.path());
        if (ski.bytes > 0) {
            const auto match = ours.matching(ski.psnr);
            if (!match) {
                ++failures;
                std::printf("  %s vs gifski: no level of ours within %.1f dB of %.2f dB  MISSED\n",
                            qPrintable(input.name), psnrWindow, ski.psnr);
            } else {
                // The slide show has a time target besides its size; the clip, size alone.
                const bool photos = input.name == QLatin1String("photos");
                // E.g. ours at 300 KiB against gifski's 500 KiB gives 0.60, just meeting the
                // clip's target.
                const double size = double(match->second.bytes) / double(ski.bytes);
                // Both times are the best of timedRuns, ours at the matched level.
                const double time = ours.bestSeconds(match->first, timedRuns) / ski.seconds;
                const double wanted = photos ? 0.75 : 0.60;
                const bool met = size <= wanted && (time <= 0.5 || !photos);
                failures += met ? 0 : 1;
                std::printf("  %s vs gifski at %.2f dB (ours lossy %d, %.2f dB): size %.3f of gifski's (target <= %.2f),"
                            " wall time %.3f of gifski's (best of %d runs each%s)  %s\n",
                            qPrintable(input.name), ski.psnr, match->first, match->second.psnr, size, wanted, time,
                            timedRuns, photos ? ", target <= 0.5" : "", met ? "ok" : "MISSED");
            }
            // The estimate is checked at level 0 and, when it differs, at the matched level, using
            // the whole sizes already measured.
            estimateRun(input, 0, ours.at(0).bytes, dir.path(), failures);
            if (match && match->first != 0)
                estimateRun(input, match->first, match->second.bytes, dir.path(), failures);
        }
        if (sicle.bytes > 0) {
            const auto match = ours.matching(sicle.psnr);
            // A size of 0 without a match keeps met false.
            const double size = match ? double(match->second.bytes) / double(sicle.bytes) : 0.0;
            const bool met = match && size < 1.0;
            // ?: binds looser than ||: only the clip counts a miss against gifsicle; the slide
            // show just prints.
            failures += met || input.name != QLatin1String("video") ? 0 : 1;
            if (match)
                std::printf("  %s vs gifsicle at %.2f dB (ours lossy %d, %.2f dB): size %.3f of gifsicle's%s\n",
                            qPrintable(input.name), sicle.psnr, match->first, match->second.psnr, size,
                            input.name == QLatin1String("video") ? (met ? "  ok" : "  MISSED") : "");
            else
                std::printf("  %s vs gifsicle: no level of ours within %.1f dB of %.2f dB\n", qPrintable(input.name),
                            psnrWindow, sicle.psnr);
        }
        std::fflush(stdout);
    }

    // Fitting covers all inputs plus a 160-frame pan at 480x360, whatever --only chose.
    if (!peersOnly) {
        // A third input for fitting: a longer pan, larger than every limit.
        const QSize size(480, 360);
        const QImage scene = ZGBenchScene(size);
        ZGBenchInput pan{QStringLiteral("pan"), {}, {}};
        for (int i = 0; i < 160; ++i)
            pan.frames.append(ZGBenchPanFrame(scene, size, i, 160));
        inputs.append(pan);
        std::printf("\nfitting to a size (pan: 160 frames of 480x360):\n");
        for (const ZGBenchInput &input : inputs)
            fitRuns(input, dir.path(), failures);
    }
    // Returns true even when targets were missed; the count is only printed.
    std::printf("\ntargets missed: %d\n", failures);
    return true;
}

// Registered during static initialisation under "gif-targets".
const bool registered = ZGRegisterBench("gif-targets", &runGifTargets);

} // namespace
