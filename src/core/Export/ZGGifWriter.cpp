/*
 * Turns a snapshot of a project into a GIF file. fromProject copies settings, a frozen filter and
 * drawing copies of the overlays up front, while the project itself is still asked for pictures.
 * write either encodes one variant straight away or, when the project has a file size limit, lets
 * ZGFitGifToSize call writeVariant for many variants and samples. writeVariant chooses the output
 * positions and runs them through a pipeline that preloads pictures and composes frames with
 * composeGifFrame, then hands them to the plain or optimising encoder. ZGSaveProjectGif writes to
 * a fresh temporary path; ZGEstimateGifSize extrapolates the size from a single sample encode.
 */
#include "ZGGifWriter.h"

#include "Canvas/ZGFrameComposition.h"
#include "Effects/ZGFilterManager.h"
#include "Export/ZGFramePipeline.h"
#include "Export/ZGOptimizedGifEncoder.h"
#include "Export/ZGPlainGifEncoder.h"
#include "Model/ZGDataManager.h"
#include "Model/ZGPhotoLoader.h"
#include "Overlays/ZGImage.h"
#include "Overlays/ZGOverlayManager.h"
#include "Overlays/ZGOverlayRendering.h"
#include "Platform/ZGServices.h"
#include "Platform/ZGStrings.h"
#include "Utility/ZGBitmapContext.h"
#include "Utility/ZGHandOver.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <QPainter>
#include <QScopeGuard>
#include <cmath>
#include <cstdio>

ZGGifProject ZGGifProject::fromProject(ZGDataManager &project, ZGFilterManager &filters, ZGOverlayManager &overlays)
{
    ZGGifProject p;
    p.project = &project;
    p.frameSize = project.frameSize();
    p.sizeMode = project.sizeMode();
    p.fillColor = project.fillColor();
    p.frameMode = project.frameMode();
    for (qint64 i = 0, n = project.photoCount(); i < n; ++i)
        p.frames.append(ZGFrameSource::of(*project.itemAtIndex(i)));
    p.delay = project.delay();
    p.seqType = project.seqType();
    p.optimized = project.optimized();
    p.plain.interframe = project.interframe();
    p.plain.lossy = project.lossy();
    p.maxFileSize = project.maxFileSize();
    // Only a non-empty filter is kept, frozen; otherwise filter stays unset and frames are
    // composed without one.
    std::optional<CITwoFilter> filter = filters.filterAtIndex(filters.filterIndex());
    if (filter && !filter->isEmpty())
        p.filter = filter->frozen();
    // Overlays that give no drawing copy are left out of the snapshot.
    for (const auto &overlay : overlays.overlays()) {
        if (std::shared_ptr<ZGOverlay> copy = overlay->drawingCopy())
            p.overlays.append(std::move(copy));
    }
    return p;
}

ZGGifWriter::ZGGifWriter(ZGGifProject project)
    : m_project(std::move(project))
{
}

ZGGifWriter::~ZGGifWriter() = default;

qint64 ZGGifWriter::frameIndexForPosition(qint64 position, qint64 count, ZGSeqType seqType)
{
    // Reverse order maps position 0 to the last frame: with 5 frames, position 0 gives 4 and
    // position 4 gives 0. Every other order keeps positions as they are.
    return seqType == ZGSeqTypeReverse ? count - 1 - position : position;
}

QString ZGGifWriter::progressTitle(ZGGifStage stage, double fraction)
{
    switch (stage) {
    case ZGGifStage::Frames:
        // The percentage goes through single precision, as the sheet has always shown it.
        return ZGLocalizedString("Creating GIF...").arg(double(float(fraction) * 100.0f), 0, 'f', 0);
    case ZGGifStage::Optimizing:
        return ZGLocalizedString("Optimizing...");
    case ZGGifStage::Writing:
        break;
    }
    // Writing, and any stage the switch does not return for, get the generic title.
    return ZGLocalizedString("Create...");
}

QImage ZGGifWriter::composeOutputFrame(qint64 position)
{
    return composeGifFrame(position).canvas;
}

// Returns an empty frame when there is no project, the position maps outside the frames, the
// picture cannot be had or the canvas cannot be allocated.
ZGGifFrame ZGGifWriter::composeGifFrame(qint64 position)
{
    const qint64 count = m_project.frames.size();
    const qint64 k = frameIndexForPosition(position, count, m_project.seqType);
    if (!m_project.project || k < 0 || k >= count)
        return {};
    // The hook runs for every position composed, sample encodes included, before the picture is
    // fetched.
    if (m_composeHook)
        m_composeHook(position);
    const QImage picture = m_project.project->pictureOfFrame(m_project.frames.at(k));
    if (picture.isNull())
        return {};

    const QSizeF size = m_project.frameSize;
    // The frame size is truncated toward zero (320.7 gives 320); a size at or below zero gives a
    // null canvas, which is reported and yields an empty frame.
    const int w = int(std::max(0.0, std::trunc(size.width())));
    const int h = int(std::max(0.0, std::trunc(size.height())));
    QImage canvas(w, h, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull()) {
        std::fputs("Memory not allocated!\n", stderr);
        return {};
    }
    canvas.fill(Qt::transparent);
    QImage overlays;
    {
        QPainter painter(&canvas);
        ZGFrameFilter filter;
        if (m_project.filter) {
            filter = [this](const QImage &image, double) {
                m_project.filter->setInputImage(image);
                return m_project.filter->outputImage();
            };
        }
        ZGComposeFrame(painter, h, QRectF(QPointF(0, 0), size), picture, m_project.sizeMode,
                       m_project.fillColor, filter);

        // Overlays are asked by frame index k, not by position, so in reverse order each overlay
        // still appears on its own frames.
        const bool anyOverlay = std::any_of(m_project.overlays.cbegin(), m_project.overlays.cend(),
                                            [k](const auto &overlay) { return overlay && overlay->shouldShowInFrameAtIndex(k); });
        if (anyOverlay) {
            // One overlay layer serves every frame of the run; the overlay pass clears it.
            if (!m_overlayLayer)
                m_overlayLayer = ZGBitmapContext::create(QSize(w, h), ZGBitmapContext::Orientation::YDown,
                                                         QImage::Format_ARGB32_Premultiplied);
            if (m_overlayLayer) {
                ZGDrawOverlaysForFrame(*m_overlayLayer, m_project.overlays, k, size);
                painter.drawImage(0, 0, m_overlayLayer->image());
                // The plain encoder keeps the overlays' colours crisp; the layer itself
                // is drawn over for the next frame.
                if (!m_project.optimized)
                    overlays = m_overlayLayer->image().copy();
            }
        }
    }
    // Counts frames composed since writeVariant last reset it.
    ++m_composed;
    ZGGifFrame frame(std::move(canvas));
    frame.overlays = std::move(overlays);
    return frame;
}

ZGGifResult ZGGifWriter::write(const QString &path, const ZGGifProgress &progress)
{
    if (m_project.maxFileSize <= 0)
        return writeVariant({m_project.plain.lossy, 1.0, 1}, {}, path, progress);
    const int count = m_project.project ? int(m_project.frames.size()) : 0;
    // The fit is kept in m_lastFit so callers can read tooBig and smallestBytes afterwards; a
    // count of 0 makes the fit fail with no frames.
    m_lastFit = ZGFitGifToSize(
        [this](const ZGGifVariant &variant, const QList<int> &sample, const QString &to, const ZGGifProgress &p) {
            return writeVariant(variant, sample, to, p);
        },
        count, !m_project.optimized, m_project.maxFileSize, path, progress);
    return m_lastFit.result;
}

ZGGifResult ZGGifWriter::writeVariant(const ZGGifVariant &variant, const QList<int> &sample, const QString &path,
                                      const ZGGifProgress &progress)
{
    m_composed = 0;
    const int count = m_project.project ? int(m_project.frames.size()) : 0;
    if (count == 0)
        return ZGGifResult::failed(QStringLiteral("the project has no frames"));
    if (m_project.frameSize.width() < 1 || m_project.frameSize.height() < 1)
        return ZGGifResult::failed(QStringLiteral("the canvas has no area"));
    // The check is made on the unrounded size, so a side of kZGGifMaxSide + 0.5 passes and is
    // truncated to kZGGifMaxSide when composed.
    if (m_project.frameSize.width() >= kZGGifMaxSide + 1 || m_project.frameSize.height() >= kZGGifMaxSide + 1)
        return ZGGifResult::failed(QStringLiteral("the canvas of %1 × %2 pixels is larger than a GIF can be "
                                                  "(%3 × %3 pixels at most)")
                                       .arg(std::trunc(m_project.frameSize.width()), 0, 'f', 0)
                                       .arg(std::trunc(m_project.frameSize.height()), 0, 'f', 0)
                                       .arg(kZGGifMaxSide));

    // The output positions written: every frameStep-th, or the sample of those.
    const int step = std::max(1, variant.frameStep);
    QList<int> positions;
    // With 10 frames and step 3 the positions are 0, 3, 6 and 9, four in all.
    for (int p = 0; p < count; p += step)
        positions.append(p);
    // Sample entries index these stepped positions, not project frames; entries outside them are
    // dropped.
    if (!sample.isEmpty()) {
        QList<int> picked;
        for (const int i : sample) {
            if (i >= 0 && i < positions.size())
                picked.append(positions[i]);
        }
        positions = picked;
    }
    ZGGifFrameSource source;
    source.frameCount = int(positions.size());
    // Each kept frame is shown step times as long, so the animation keeps roughly the same length.
    source.delay = m_project.delay * step;

    // Pictures are decoded into the project's map a few frames ahead, and frames are
    // composed ahead on a thread of their own, while the encoder works on earlier ones.
    ZGDataManager *project = m_project.project;
    const ZGSeqType seqType = m_project.seqType;
    const QList<ZGFrameSource> &frames = m_project.frames;
    // Scaled from the truncated size, at least one pixel per side: 320 × 240 at scale 0.2 gives 64
    // × 48.
    const QSize scaled(std::max(1, int(std::lround(std::trunc(m_project.frameSize.width()) * variant.scale))),
                       std::max(1, int(std::lround(std::trunc(m_project.frameSize.height()) * variant.scale))));
    const bool rescale = variant.scale < 1.0;
    // The callbacks hold positions and frames by reference, which works because the pipeline lives
    // only for this call. The first callback fetches the picture for item i; the second composes
    // and scales it.
    ZGFramePipeline pipeline(
        source.frameCount, [project, &frames, count, seqType, &positions](int i) {
            project->pictureOfFrame(frames.at(frameIndexForPosition(positions[i], count, seqType)));
        },
        [this, &positions, rescale, scaled](int i) {
            ZGGifFrame frame = composeGifFrame(positions[i]);
            if (rescale && !frame.canvas.isNull()) {
                frame.canvas = frame.canvas.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                if (!frame.overlays.isNull())
                    frame.overlays = frame.overlays.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            }
            return frame;
        });
    // The encoder pulls frame i through the pipeline.
    source.frameAt = [&pipeline](int i) { return pipeline.take(i); };
    ZGPlainGifOptions plain = m_project.plain;
    // A variant can only add loss or take colours away, never undo the project's own settings: a
    // project lossy level of 60 with a variant at 40 stays 60.
    plain.lossy = std::max(plain.lossy, variant.lossy);
    plain.colours = std::min(plain.colours, variant.colours);
    if (!m_project.optimized)
        return ZGEncodePlainGif(source, path, progress, plain);
    // The optimising encoder keeps every frame itself: meanwhile the picture map keeps
    // only the pictures on their way to it, each at most a frame's largest.
    const qint64 largestPicture = qint64(kZGFrameMaxPixelSize) * kZGFrameMaxPixelSize * 4;
    const qint64 heldBytes = ZGFramePipeline::picturesInFlight() * largestPicture;
    // The hold covers every picture in flight at the largest size; the scope guard gives back the
    // same amount however the encoder returns.
    project->holdPictureCacheAt(heldBytes);
    const auto release = qScopeGuard([project, heldBytes] { project->releasePictureCacheHold(heldBytes); });
    return ZGEncodeOptimizedGif(source, path, progress);
}

ZGGifWriteResult ZGSaveProjectGif(const ZGGifProject &project, const ZGGifProgress &progress,
                                  const std::function<void(qint64 position)> &composeHook)
{
    ZGGifWriteResult outcome;
    // The path is reserved first; an empty path means nothing could be created.
    outcome.path = ZGNewTemporaryGifPath();
    if (outcome.path.isEmpty()) {
        outcome.result = ZGGifResult::failed(QStringLiteral("no file could be made in the temporary GIF folder"));
    } else {
        ZGGifWriter writer(project);
        writer.setComposeHook(composeHook);
        outcome.result = writer.write(outcome.path, progress);
        // smallestBytes is copied only when even the smallest settings did not fit.
        if (writer.lastFit().tooBig)
            outcome.smallestBytes = writer.lastFit().smallestBytes;
    }
    // A failed or cancelled write leaves nothing at the reserved path.
    if (!outcome.result.ok() && !outcome.path.isEmpty()) {
        // The reserved name holds nothing worth keeping.
        QFile::remove(outcome.path);
    }
    if (ZGDataManager *target = project.project) {
        const QString written = outcome.result.ok() ? outcome.path : QString();
        // Handed to the target through QMetaObject::invokeMethod; an empty path tells it no GIF
        // was written.
        QMetaObject::invokeMethod(target, ZGHandOver([target, written] { target->setGifPath(written); }));
    }
    return outcome;
}

qint64 ZGEstimateGifSize(const ZGGifProject &project, const ZGGifProgress &progress)
{
    // Returns 0 when there are no frames, no scratch folder or the sample cannot be written.
    const int count = project.project ? int(project.frames.size()) : 0;
    QTemporaryDir scratch;
    if (count == 0 || !scratch.isValid())
        return 0;
    const QList<int> sample = ZGGifSamplePositions(count);
    const QString path = scratch.filePath(QStringLiteral("estimate.gif"));
    ZGGifWriter writer(project);
    if (!writer.writeVariant({project.plain.lossy, 1.0, 1}, sample, path, progress).ok())
        return 0;
    // An unreadable sample (-1) becomes 0; with a limit set, the estimate is capped at it.
    const qint64 bytes = qint64(std::max(0.0, ZGGifEstimateFromSample(path, sample, count)));
    return project.maxFileSize > 0 ? std::min(bytes, project.maxFileSize) : bytes;
}

ZGGIFCreationInfo ZGGifCreationInfo(const ZGGifProject &project, qint64 filterIndex)
{
    ZGGIFCreationInfo info;
    // Text overlays are counted and image overlays give their paths; null overlays and other kinds
    // are skipped.
    for (const auto &overlay : project.overlays) {
        if (!overlay)
            continue;
        if (overlay->kind() == ZGOverlayKind::Text)
            ++info.textOverlayCount;
        else if (const auto *image = dynamic_cast<const ZGImage *>(overlay.get()))
            info.stickerPaths.append(image->imagePath());
    }
    info.filterIndex = filterIndex;
    info.frameSize = project.frameSize;
    info.frameMode = project.frameMode;
    info.optimized = project.optimized;
    info.seqType = project.seqType;
    return info;
}
