/*
 * Draws a project frame into the preview rectangle through a per-frame cache of composed pictures.
 * drawInContext takes the picture from the project; drawPictureInContext builds a Key from the
 * picture's identity, the device size, size mode, fill colour and effect settings, and reuses the
 * cached image when the key matches. Otherwise compose renders the frame with ZGComposeFrame and
 * the selected filter and the result replaces the entry. The cache is keyed by frame index and
 * costed in KiB; invalidate empties it.
 */
#include "ZGCanvas.h"

#include "Canvas/ZGFrameComposition.h"
#include "Effects/ZGFilterManager.h"
#include "Model/ZGDataManager.h"

#include <QPaintDevice>
#include <QPainter>
#include <cmath>

namespace {

// Enough for a few hundred preview-sized frames; the oldest go first.
constexpr qsizetype kComposedCacheKiB = 192 * 1024;

} // namespace

ZGCanvas::ZGCanvas()
    : ZGCanvas(ZGDataManager::dataManager(), ZGFilterManager::filterManager())
{
}

ZGCanvas::ZGCanvas(ZGDataManager &project, ZGFilterManager &filters)
    : m_project(project)
    , m_filters(filters)
    , m_composed(kComposedCacheKiB)
{
}

void ZGCanvas::invalidate()
{
    m_composed.clear();
}

void ZGCanvas::drawInContext(QPainter &painter, qreal surfaceHeight)
{
    drawPictureInContext(m_project.cacheAtIndex(m_frameIndex), painter, surfaceHeight);
}

void ZGCanvas::drawPictureInContext(const QImage &picture, QPainter &painter, qreal surfaceHeight)
{
    if (picture.isNull())
        return;
    // Composed in device pixels so that the picture stays sharp on high-density screens.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Rounded up so a fractional size still gets whole pixels: a width of 100.3 at ratio 1.5 gives
    // 151.
    const QSize size(int(std::ceil(m_previewRect.width() * ratio)), int(std::ceil(m_previewRect.height() * ratio)));
    // A rectangle smaller than one device pixel draws nothing.
    if (size.width() < 1 || size.height() < 1)
        return;

    const qint64 filterIndex = m_filters.filterIndex();
    ZGAdjustmentFilters adjustments;
    adjustments.exposureFilter = m_filters.exposureFilter();
    adjustments.colorControls = m_filters.colorControls();
    adjustments.hueFilter = m_filters.hueFilter();
    // cacheKey changes whenever the picture's pixels change, so a replaced or edited frame
    // composes again.
    const Key key{picture.cacheKey(), size, m_project.sizeMode(), m_project.fillColor().rgba64(), filterIndex,
                  adjustments};

    // One entry per frame index; an entry whose key no longer matches is composed again and
    // overwritten.
    const Composed *composed = m_composed.object(m_frameIndex);
    QImage image;
    if (composed && composed->key == key) {
        image = composed->image;
    } else {
        image = compose(picture, size, ratio, key);
        // Cost in KiB, at least 1: a 640 by 360 ARGB32 image is 921600 bytes, cost 900, so the
        // cache holds about 218 of them.
        const qsizetype cost = qMax<qsizetype>(1, image.sizeInBytes() / 1024);
        m_composed.insert(m_frameIndex, new Composed{key, image}, cost);
    }
    // Converts from y-up to y-down: surface height 500, y 100, height 200 gives a top of 200.
    const QPointF topLeft(m_previewRect.x(), surfaceHeight - m_previewRect.y() - m_previewRect.height());
    // The source is the whole device-pixel image and the target is in logical units, so the
    // painter scales it back down.
    painter.drawImage(QRectF(topLeft, m_previewRect.size()), image, QRectF(QPointF(0, 0), QSizeF(size)));
}

QImage ZGCanvas::compose(const QImage &picture, QSize size, qreal pixelRatio, const Key &key) const
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    ZGFrameFilter filter;
    auto composite = m_filters.filterAtIndex(key.filterIndex);
    if (composite && !composite->isEmpty()) {
        // The lambda holds composite by reference; that is only valid because ZGComposeFrame runs
        // before this function returns. The time argument is unused.
        filter = [&composite](const QImage &img, double) {
            composite->setInputImage(img);
            return composite->outputImage();
        };
    }
    QPainter painter(&image);
    // The canvas is given in device pixels to match the image.
    const QRectF canvas(0, 0, m_previewRect.width() * pixelRatio, m_previewRect.height() * pixelRatio);
    ZGComposeFrame(painter, size.height(), canvas, picture, key.sizeMode, QColor::fromRgba64(key.fill), filter);
    return image;
}
