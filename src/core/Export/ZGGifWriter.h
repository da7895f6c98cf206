#pragma once

#include "Analytics/ZGAnalyticsReports.h"
#include "Effects/CITwoFilter.h"
#include "Export/ZGGifEncoding.h"
#include "Model/ZGDataManager.h"
#include "Export/ZGGifSizeFit.h"
#include "Export/ZGPlainGifEncoder.h"
#include "Overlays/ZGOverlay.h"

#include <QColor>
#include <QList>
#include <QSizeF>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class ZGDataManager;
class ZGFilterManager;
class ZGOverlayManager;
class ZGBitmapContext;

// Everything a GIF is made of, copied from the project on the main thread when
// writing starts: the frames as values, the settings, the effect with its
// adjustments as they were, and a drawing copy of every overlay. The project may
// change or go on while the GIF is written: the writer touches nothing live but the
// project's picture map (locked), through which frame files are decoded once.
struct ZGGifProject
{
    // Decodes frame files and, on success, is told the written file (on its thread).
    ZGDataManager *project = nullptr;
    QList<ZGFrameSource> frames;
    ZGFrameMode frameMode = ZGFrameModeDelay;
    QSizeF frameSize;
    ZGSizeMode sizeMode = ZGSizeModeFit;
    QColor fillColor = Qt::white;
    double delay = 0.1;
    ZGSeqType seqType = ZGSeqTypeNormal;
    bool optimized = true;
    // How the plain encoder makes the file smaller.
    ZGPlainGifOptions plain;
    // The largest the file may be, in bytes; 0 for no limit.
    qint64 maxFileSize = 0;
    // The colour effect; none draws the pictures as decoded.
    std::optional<CITwoFilter> filter;
    QList<std::shared_ptr<ZGOverlay>> overlays;

    static ZGGifProject fromProject(ZGDataManager &project, ZGFilterManager &filters, ZGOverlayManager &overlays);
};

// How writing went: the file written, or why there is none.
struct ZGGifWriteResult
{
    ZGGifResult result;
    QString path; // the file written, or the file that could not be written
    // With a size limit that even the smallest settings miss: the smallest size
    // reached (nothing is written); 0 otherwise.
    qint64 smallestBytes = 0;
};

// Turns the project into a GIF: every frame composed at the canvas size in playing
// order (fill colour, picture placed by the size mode, colour effect, the overlays of
// that frame with index 0 on top), encoded with the project's delay through the plain
// or the optimising encoder. Frames whose pictures cannot be decoded are left out.
class ZGGifWriter
{
public:
    explicit ZGGifWriter(ZGGifProject project);
    ~ZGGifWriter();

    // Writes the GIF to path (atomically: nothing appears there unless complete).
    // Encodes on the calling thread while helper threads decode and compose the next
    // few frames; progress (called on the calling thread) may cancel. With a size
    // limit, searches for the best-looking settings that fit (see lastFit()).
    ZGGifResult write(const QString &path, const ZGGifProgress &progress = {});

    // Writes the GIF made smaller by a variant; with a sample, only those positions
    // (counted after the variant's frame step).
    ZGGifResult writeVariant(const ZGGifVariant &variant, const QList<int> &sample, const QString &path,
                             const ZGGifProgress &progress = {});

    // How the last write with a size limit went.
    [[nodiscard]] const ZGGifFitResult &lastFit() const { return m_lastFit; }

    // The composed canvas of output position i (Format_ARGB32_Premultiplied); null when
    // the frame's picture cannot be decoded or the canvas cannot be made.
    QImage composeOutputFrame(qint64 position);
    // The same with the frame's overlays alone beside it, as the encoders take it.
    ZGGifFrame composeGifFrame(qint64 position);

    // Called on the composing thread before each frame is composed (tests pause the
    // work here to change the project meanwhile).
    void setComposeHook(std::function<void(qint64 position)> hook) { m_composeHook = std::move(hook); }

    // How many frames the last write composed (frames that could not be decoded
    // are left out).
    [[nodiscard]] int composedFrameCount() const { return m_composed; }

    // The frame shown at output position i: reverse order counts from the end.
    static qint64 frameIndexForPosition(qint64 position, qint64 count, ZGSeqType seqType);

    // The text the progress sheet shows for a stage of the work.
    static QString progressTitle(ZGGifStage stage, double fraction);

private:
    ZGGifProject m_project;
    std::unique_ptr<ZGBitmapContext> m_overlayLayer;
    std::function<void(qint64)> m_composeHook;
    int m_composed = 0;
    ZGGifFitResult m_lastFit;
};

// The writing step of an export: writes the project's GIF under a new name in the
// temporary GIF folder and, on success, records it as the project's gifPath. A
// cancelled or failed run leaves gifPath empty and no file behind. Runs on any thread;
// gifPath is set on the project's thread (queued when called from another).
// composeHook, when given, is the writer's compose hook.
ZGGifWriteResult ZGSaveProjectGif(const ZGGifProject &project, const ZGGifProgress &progress = {},
                                  const std::function<void(qint64 position)> &composeHook = {});

// The expected size in bytes of the project's GIF, from a few sample frames encoded
// in a scratch folder (0 when none can be). With a size limit, the limit itself when
// the GIF as asked would be larger. Runs on any thread, on a project taken when asked.
qint64 ZGEstimateGifSize(const ZGGifProject &project, const ZGGifProgress &progress = {});

// What the creation report says about a project.
ZGGIFCreationInfo ZGGifCreationInfo(const ZGGifProject &project, qint64 filterIndex);
