/*
 * Keeps an offscreen bitmap layer of every overlay visible in the current frame, together with the
 * selection trackers, and copies the dirty part of it to the screen on paint. The layer is drawn
 * again only when m_layerValid is cleared, by a signal or by setNeedsDisplay, or when the list of
 * shown overlay pointers differs from m_layerOverlays. Drawing, hit testing and the turned-area
 * repaint all share the render frame and scale, so clicks land on what is drawn.
 */
#include "ZGOverlaysView.h"

#include "Overlays/ZGOverlayManager.h"
#include "Overlays/ZGText.h"
#include "Platform/ZGNotificationCenter.h"
#include "Utility/ZGBitmapContext.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTransform>
#include <cmath>

namespace {

// Pointers compare overlays by identity and order without touching their shared ownership.
QList<const ZGOverlay *> identities(const QList<std::shared_ptr<ZGOverlay>> &overlays)
{
    QList<const ZGOverlay *> list;
    list.reserve(overlays.size());
    for (const auto &overlay : overlays)
        list.append(overlay.get());
    return list;
}

// Left and top edges inside, right and bottom edges outside.
bool frameContains(const QRectF &frame, QPointF point)
{
    // A half-open test means a point on a shared edge belongs to only one of two touching frames.
    return point.x() >= frame.left() && point.x() < frame.right() && point.y() >= frame.top()
           && point.y() < frame.bottom();
}

} // namespace

ZGOverlaysView::ZGOverlaysView(QWidget *parent)
    : QWidget(parent)
{
    // The preview below takes the pointer; this view takes keys when given the focus.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // While a text is edited, only that text's area is repainted.
    connect(&ZGNotificationCenter::defaultCenter(), &ZGNotificationCenter::textDidProcessEditing, this,
            [this](ZGText *text) { setNeedsDisplayOverlay(text); });
    ZGOverlayManager &overlays = ZGOverlayManager::overlayManager();
    connect(&overlays, &ZGOverlayManager::overlaysChanged, this, &ZGOverlaysView::setNeedsDisplay);
    connect(&overlays, &ZGOverlayManager::overlayChanged, this, &ZGOverlaysView::setNeedsDisplay);
    connect(&overlays, &ZGOverlayManager::selectionChanged, this, &ZGOverlaysView::setNeedsDisplay);
}

ZGOverlaysView::~ZGOverlaysView() = default;

void ZGOverlaysView::setFrameIdx(qint64 index)
{
    if (index == m_frameIdx)
        return;
    m_frameIdx = index;
    // m_layerValid is left as it is here, and paintEvent notices the changed list and draws again.
    if (identities(shownOverlays()) != m_layerOverlays)
        update();
}

void ZGOverlaysView::updatePreviewFrames()
{
    for (const auto &overlay : ZGOverlayManager::overlayManager().overlays())
        overlay->updatePreviewFrameWithScale(m_scaleSize);
}

void ZGOverlaysView::setNeedsDisplay()
{
    m_layerValid = false;
    update();
}

void ZGOverlaysView::setNeedsDisplayOverlay(const ZGOverlay *overlay)
{
    if (!overlay)
        return;
    m_layerValid = false;
    const QRectF f = overlay->frame();
    // The overlay's canvas frame is mapped to view points. The frame (10, 20, 100, 50) at scale
    // 0.5 with the render frame at (30, 40) becomes (35, 50, 50, 25).
    const QRectF scaled(f.x() * m_scaleSize.width() + m_renderFrame.x(),
                        f.y() * m_scaleSize.height() + m_renderFrame.y(), f.width() * m_scaleSize.width(),
                        f.height() * m_scaleSize.height());
    // A turned overlay reaches past its unturned frame.
    const double angle = std::isfinite(overlay->angle()) ? overlay->angle() : 0.0;
    // The rotation is about the scaled frame's centre, as the overlay is drawn. mapRect then
    // returns the turned frame's bounding box, grown by 2 points and rounded out.
    QTransform turn;
    turn.translate(scaled.center().x(), scaled.center().y());
    turn.rotateRadians(angle);
    turn.translate(-scaled.center().x(), -scaled.center().y());
    update(turn.mapRect(scaled).adjusted(-2, -2, 2, 2).toAlignedRect());
}

std::shared_ptr<ZGOverlay> ZGOverlaysView::selectOverlayAtPoint(QPointF point) const
{
    // The overlay list is searched from the front. drawLayer paints from the back, so the first
    // match is the overlay drawn on top.
    for (const auto &overlay : ZGOverlayManager::overlayManager().overlays()) {
        if (overlay->shouldShowInFrameAtIndex(m_frameIdx)
            && frameContains(overlay->previewFrame(), overlay->convertPoint(point)))
            return overlay;
    }
    return nullptr;
}

bool ZGOverlaysView::acceptsFirstResponder() const
{
    const std::shared_ptr<ZGOverlay> selected = ZGOverlayManager::overlayManager().selectedOverlay();
    if (!selected)
        return false;
    // Only a text in editing refuses, so its own editor receives Delete.
    return selected->kind() != ZGOverlayKind::Text || !static_cast<const ZGText &>(*selected).isEditing();
}

void ZGOverlaysView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Backspace && event->key() != Qt::Key_Delete) {
        // Other keys are ignored and go on to the parent.
        event->ignore();
        return;
    }
    // Taken either way, so that the preview does not delete a text being edited.
    if (acceptsFirstResponder())
        emit deleteRequested();
}

QList<std::shared_ptr<ZGOverlay>> ZGOverlaysView::shownOverlays() const
{
    QList<std::shared_ptr<ZGOverlay>> shown;
    for (const auto &overlay : ZGOverlayManager::overlayManager().overlays()) {
        if (overlay->shouldShowInFrameAtIndex(m_frameIdx))
            shown.append(overlay);
    }
    return shown;
}

void ZGOverlaysView::paintEvent(QPaintEvent *event)
{
    const QList<std::shared_ptr<ZGOverlay>> shown = shownOverlays();
    if (shown.isEmpty())
        return;
    const qreal ratio = devicePixelRatioF();
    // A 400×300 view at a ratio of 2 needs an 800×600 layer.
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (!m_layer || m_layer->size() != pixels) {
        m_layer = ZGBitmapContext::create(pixels, ZGBitmapContext::Orientation::YDown,
                                          QImage::Format_ARGB32_Premultiplied);
        // A new layer starts empty, so it must be drawn.
        m_layerValid = false;
        // If the layer cannot be created, this paint draws nothing and the next paint tries again.
        if (!m_layer)
            return;
    }
    if (!m_layerValid || identities(shown) != m_layerOverlays)
        drawLayer(shown);
    QPainter painter(this);
    const QRectF dirty = event->rect();
    // The dirty rectangle in points is read from the layer in device pixels.
    painter.drawImage(dirty, m_layer->image(),
                      QRectF(dirty.topLeft() * ratio, dirty.size() * ratio));
}

void ZGOverlaysView::drawLayer(const QList<std::shared_ptr<ZGOverlay>> &shown)
{
    ZGBitmapContext &layer = *m_layer;
    layer.clearRect(QRectF(QPointF(0, 0), QSizeF(layer.size())));
    layer.save();
    // After this scale, the drawing below works in view points.
    layer.scale(devicePixelRatioF(), devicePixelRatioF());

    // Every overlay follows the scale, shown or not, so hit tests match what is drawn.
    layer.save();
    // Overlays are clipped to the canvas and placed relative to its origin.
    layer.clipToRect(m_renderFrame);
    layer.translate(m_renderFrame.x(), m_renderFrame.y());
    const QList<std::shared_ptr<ZGOverlay>> all = ZGOverlayManager::overlayManager().overlays();
    // Painting runs back to front, so index 0 ends up on top.
    for (qsizetype i = all.size() - 1; i >= 0; --i) {
        all.at(i)->updatePreviewFrameWithScale(m_scaleSize);
        if (all.at(i)->shouldShowInFrameAtIndex(m_frameIdx))
            all.at(i)->drawInContext(layer, m_scaleSize);
    }
    layer.restore();

    layer.save();
    layer.translate(m_renderFrame.x(), m_renderFrame.y());
    // The trackers are drawn without the canvas clip, so a selection frame can extend past the
    // canvas.
    for (qsizetype i = shown.size() - 1; i >= 0; --i)
        shown.at(i)->drawTrackerInContext(layer);
    layer.restore();

    layer.restore();
    // This records which overlays the layer now shows, for the comparison in paintEvent and
    // setFrameIdx.
    m_layerOverlays = identities(shown);
    m_layerValid = true;
}
