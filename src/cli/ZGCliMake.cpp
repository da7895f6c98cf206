/*
 * Runs the command-line make and effects commands. ZGRunMake builds a project over a private,
 * empty preference store and applies the size, timing and encoding options and one colour effect.
 * It then adds frames from an optional video and from each listed file, adds overlays and writes
 * the GIF, reporting progress on err. Most failures print one line and return 1, and a bad
 * --effect value returns 2; success prints a one-line summary. ZGRunEffects lists the effect
 * catalogue with the indices that --effect takes.
 */
#include "ZGCliMake.h"

#include "ZGCliMovie.h"
#include "ZGCliOverlays.h"

#include "Effects/ZGFilterManager.h"
#include "Export/ZGFileSizeText.h"
#include "Export/ZGGifWriter.h"
#include "Model/ZGDataManager.h"
#include "Model/ZGPhotoLoader.h"
#include "Overlays/ZGOverlayManager.h"
#include "Platform/ZGPreferences.h"
#include "Platform/ZGUserDefaults.h"
#include "Utility/ZGFileUtility.h"

#include <QFileInfo>
#include <cmath>
#include <QTemporaryDir>
#include <unistd.h>

namespace {

// Draws a progress bar on a terminal; elsewhere prints each stage once.
class ZGCliProgress
{
public:
    explicit ZGCliProgress(std::FILE *err)
        : m_err(err)
        , m_terminal(isatty(fileno(err)))
    {
    }

    bool report(ZGGifStage stage, double fraction)
    {
        const QString title = ZGGifWriter::progressTitle(stage, fraction);
        if (m_terminal) {
            constexpr int kWidth = 30;
            // Example: a fraction of 0.5 gives 15 '#' and 15 '.'.
            const int filled = int(std::clamp(fraction, 0.0, 1.0) * kWidth);
            // The carriage return redraws the same line, and padding the title to 30 columns
            // erases a longer earlier title.
            std::fprintf(m_err, "\r[%s%s] %3d%% %-30s", QByteArray(filled, '#').constData(),
                         QByteArray(kWidth - filled, '.').constData(), int(fraction * 100), qPrintable(title));
            std::fflush(m_err);
        } else if (stage != m_stage || m_first) {
            std::fprintf(m_err, "%s\n", qPrintable(title));
        }
        m_stage = stage;
        m_first = false;
        return true;
    }

    void finish()
    {
        // Ends the bar's line so later messages start on their own line; nothing is written if no
        // bar was drawn.
        if (m_terminal && !m_first)
            std::fputc('\n', m_err);
    }

private:
    std::FILE *m_err;
    bool m_terminal;
    bool m_first = true;
    ZGGifStage m_stage = ZGGifStage::Frames;
};

void applySettings(const ZGCliMakeOptions &o, ZGDataManager &project)
{
    if (o.size)
        project.setFrameSize(*o.size);
    if (o.sizeMode)
        project.setSizeMode(*o.sizeMode);
    if (o.fillColor)
        project.setFillColor(*o.fillColor);
    // When both are given, a delay takes precedence over a frame rate.
    if (o.delay) {
        project.setFrameMode(ZGFrameModeDelay);
        project.setFrameDelay(*o.delay);
    } else if (o.fps) {
        project.setFrameMode(ZGFrameModeFPS);
        project.setFps(*o.fps);
    }
    if (o.reverse)
        project.setSeqType(ZGSeqTypeReverse);
    if (o.optimized)
        project.setOptimized(*o.optimized);
    if (o.lossy)
        project.setLossy(*o.lossy);
    if (o.noInterframe)
        project.setInterframe(false);
    if (o.maxSize)
        project.setMaxFileSize(*o.maxSize);
}

void applyEffect(const ZGCliMakeOptions &o, ZGFilterManager &filters)
{
    // The filter manager is shared, so it is reset before only the given options are applied.
    filters.resetFilter();
    if (o.effectIndex)
        filters.setFilterIndex(*o.effectIndex);
    if (o.exposure)
        filters.setExposure(*o.exposure);
    if (o.saturation)
        filters.setSaturation(*o.saturation);
    if (o.brightness)
        filters.setBrightness(*o.brightness);
    if (o.contrast)
        filters.setContrast(*o.contrast);
    if (o.hue)
        filters.setHue(*o.hue);
}

void printNoEffects(std::FILE *err)
{
    std::fprintf(err, "loopsmith-cli: no colour effects found (the folder \"Image Effect\" of the "
                      "installed resources is missing or empty)\n");
}

// Qt reads arguments as UTF-8 and turns bytes that are not into U+FFFD, so such a
// name no longer names the file the user meant. A file really named with U+FFFD
// still loads; an output name is refused rather than written under another name.
bool lostBytes(const QString &name)
{
    return name.contains(QChar::ReplacementCharacter);
}

} // namespace

int ZGRunMake(const ZGCliMakeOptions &options, std::FILE *err)
{
    // The tool never reads the app's preferences: a private, empty store answers the
    // registered defaults.
    QTemporaryDir scratch;
    // The temporary folder and its settings file are removed when scratch goes out of scope on
    // return.
    ZGUserDefaults store(scratch.filePath(QStringLiteral("defaults.ini")));
    ZGRegisterDefaults(&store);
    ZGDataManager project(&store);
    applySettings(options, project);

    // The output name is checked before any frame is loaded.
    if (lostBytes(options.output)) {
        std::fprintf(err, "loopsmith-cli: cannot write %s: the name holds bytes that are not UTF-8\n",
                     qPrintable(options.output));
        return 1;
    }
    ZGFilterManager &filters = ZGFilterManager::filterManager();
    // The effects are known only once their catalogue is read: a number past them is
    // a bad value like any other, unless there is no catalogue at all.
    if (options.effectIndex && *options.effectIndex >= filters.filterCount()) {
        if (filters.filterCount() == 0) {
            printNoEffects(err);
            return 1;
        }
        std::fprintf(err,
                     "loopsmith-cli: bad value for --effect: %lld (0 to %lld, see `loopsmith-cli effects`)\n"
                     "Try 'loopsmith-cli --help' for more information.\n",
                     static_cast<long long>(*options.effectIndex), static_cast<long long>(filters.filterCount() - 1));
        return 2;
    }
    applyEffect(options, filters);

    // Because the store is empty, this is the registered default rate.
    const qint64 defaultRate = store.integerForKey(QString::fromLatin1(kVideoFPS));
    if (options.video && !ZGAddCliMovieFrames(*options.video, defaultRate, project, err))
        return 1;
    for (const QString &file : options.files) {
        // A name holding U+FFFD is skipped only when no file of that exact name exists.
        if (lostBytes(file) && !QFileInfo::exists(file)) {
            std::fprintf(err, "loopsmith-cli: skipped %s: the name holds bytes that are not UTF-8\n",
                         qPrintable(file));
            continue;
        }
        // A movie among the files gives its whole length at the default rate.
        if (ZGIsMovieFile(file)) {
            if (!ZGAddCliMovieFrames(ZGCliVideo{file, 0, {}, {}, {}}, defaultRate, project, err))
                return 1;
            continue;
        }
        const ZGPhotoLoadResult loaded = ZGLoadFramesFromFile(file, {}, [&project](auto item) {
            project.addItem(item);
            return true;
        });
        // Results are reported in order: unrecognised, too large, then nothing read.
        if (!loaded.recognised)
            std::fprintf(err, "loopsmith-cli: skipped %s: not a picture or PDF file\n", qPrintable(file));
        else if (loaded.tooLarge)
            std::fprintf(err,
                         "loopsmith-cli: skipped %s: too large, %d x %d pixels (pictures of up to %lld "
                         "megapixels are read)\n",
                         qPrintable(file), loaded.tooLarge->size.width(), loaded.tooLarge->size.height(),
                         static_cast<long long>(loaded.tooLarge->maxPixels / 1000000));
        else if (loaded.added == 0)
            std::fprintf(err, "loopsmith-cli: skipped %s: no picture could be read\n", qPrintable(file));
    }
    if (project.photoCount() == 0) {
        std::fprintf(err, "loopsmith-cli: no frames to write\n");
        return 1;
    }

    ZGOverlayManager overlays;
    // Overlays are laid out for the project's frame size.
    ZGAddCliOverlays(options.overlays, project.frameSize(), overlays, err);
    ZGGifWriter writer(ZGGifProject::fromProject(project, filters, overlays));
    ZGCliProgress progress(err);
    const ZGGifResult result
        = writer.write(options.output, [&progress](ZGGifStage stage, double f) { return progress.report(stage, f); });
    progress.finish();
    const ZGGifFitResult &fit = writer.lastFit();
    // A size limit that cannot be met is reported before any write error, and nothing is written.
    if (options.maxSize && fit.tooBig) {
        std::fprintf(err, "loopsmith-cli: %s cannot be made as small as %s: nothing written\n",
                     qPrintable(options.output), qPrintable(ZGFormatFileSize(*options.maxSize)));
        return 1;
    }
    // Files that went away or changed since they were loaded.
    for (qint64 i = 0, n = project.photoCount(); i < n; ++i) {
        // Frame numbers in the message are 1-based.
        if (project.isFrameMissing(i))
            std::fprintf(err, "loopsmith-cli: left out frame %lld (%s): it can no longer be read\n", i + 1,
                         qPrintable(project.itemAtIndex(i)->path()));
    }
    if (!result.ok()) {
        // No composed frame means every decode failed, not that writing did.
        if (writer.composedFrameCount() == 0)
            std::fprintf(err, "loopsmith-cli: none of the frames could be decoded\n");
        else
            std::fprintf(err, "loopsmith-cli: could not write %s: %s\n", qPrintable(options.output),
                         qPrintable(result.error));
        return 1;
    }
    if (options.maxSize) {
        // A frameStep of 1 reads "all frames" and 3 reads "1 frame in 3"; a scale of 0.75 is
        // printed as 75%.
        const QString frames = fit.variant.frameStep == 1 ? QStringLiteral("all frames")
                                                          : QStringLiteral("1 frame in %1").arg(fit.variant.frameStep);
        std::fprintf(err,
                     "loopsmith-cli: wrote %s (%s of at most %s; lossy %d, %d colours, %d%% size, %s; %d full encodes)\n",
                     qPrintable(options.output), qPrintable(ZGFormatFileSize(fit.bytes)),
                     qPrintable(ZGFormatFileSize(*options.maxSize)), fit.variant.lossy, fit.variant.colours,
                     int(std::lround(fit.variant.scale * 100)), qPrintable(frames), fit.fullEncodes);
        return 0;
    }
    std::fprintf(err, "loopsmith-cli: wrote %s (%d frames)\n", qPrintable(options.output), writer.composedFrameCount());
    return 0;
}

int ZGRunEffects(std::FILE *out, std::FILE *err)
{
    const ZGFilterManager &filters = ZGFilterManager::filterManager();
    // An empty catalogue is an error here, not an empty listing.
    if (filters.filterCount() == 0) {
        printNoEffects(err);
        return 1;
    }
    for (qint64 i = 0; i < filters.filterCount(); ++i)
        std::fprintf(out, "%lld\t%s\n", static_cast<long long>(i), qPrintable(filters.filterNameAtIndex(i)));
    return 0;
}
