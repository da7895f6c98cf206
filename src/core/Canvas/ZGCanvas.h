#pragma once

#include "Effects/ZGAdjustmentFilters.h"
#include "Model/ZGProjectModes.h"

#include <QCache>
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>

class QPainter;
class ZGDataManager;
class ZGFilterManager;

// Draws one frame of the project into the preview's canvas rectangle: the frame
// picture placed by the size mode, the fill colour behind it in fit mode, and the
// colour effect. It does not clear: wherever nothing is drawn the surface below
// shows through. Main thread only.
//
// The composed picture of each frame is kept while the frame's picture, the
// rectangle's size, the size mode, the fill colour and the effect stay the same,
// so that playback only copies pixels once every frame has been shown.
class ZGCanvas
{
public:
    // Draws from the process-wide project and effect.
    ZGCanvas();
    // Draws from the given ones (not owned; they must outlive the canvas).
    ZGCanvas(ZGDataManager &project, ZGFilterManager &filters);
    ZGCanvas(const ZGCanvas &) = delete;
    ZGCanvas &operator=(const ZGCanvas &) = delete;

    [[nodiscard]] qint64 frameIndex() const { return m_frameIndex; }
    // Plain storage: the owner redraws.
    void setFrameIndex(qint64 index) { m_frameIndex = index; }
    // The canvas rectangle in the surface's y-up space (origin at the lower left).
    [[nodiscard]] QRectF previewRect() const { return m_previewRect; }
    void setPreviewRect(const QRectF &rect) { m_previewRect = rect; }

    // Draws frame frameIndex into previewRect. The painter's device is y-down;
    // surfaceHeight is the height of the y-up space previewRect is given in. A frame
    // index out of range, an undecodable frame or an empty rectangle draws nothing.
    void drawInContext(QPainter &painter, qreal surfaceHeight);
    // The same with the frame's picture given by the caller, who got it without
    // decoding on this thread (ZGDataManager::decodedPictureAtIndex, or
    // cacheAtIndex on a worker).
    void drawPictureInContext(const QImage &picture, QPainter &painter, qreal surfaceHeight);

    [[nodiscard]] ZGDataManager &project() const { return m_project; }

    // Forgets every composed picture, for example to free memory when the project
    // is emptied. Drawing composes again.
    void invalidate();

private:
    // Everything a composed picture depends on.
    struct Key
    {
        qint64 picture = 0;
        QSize size;
        ZGSizeMode sizeMode = ZGSizeModeFill;
        QRgba64 fill{};
        qint64 filterIndex = 0;
        ZGAdjustmentFilters adjustments;

        bool operator==(const Key &other) const = default;
    };
    struct Composed
    {
        Key key;
        QImage image;
    };

    // The frame composed onto a transparent picture of the given device size.
    [[nodiscard]] QImage compose(const QImage &picture, QSize size, qreal pixelRatio, const Key &key) const;

    ZGDataManager &m_project;
    ZGFilterManager &m_filters;
    qint64 m_frameIndex = 0;
    QRectF m_previewRect;
    // Composed frames by index, costed in KiB.
    QCache<qint64, Composed> m_composed;
};
