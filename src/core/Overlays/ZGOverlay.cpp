/*
 * Holds an overlay's state: a frame in canvas units, an angle, an opacity, a frame range and a
 * shadow. Each setter calls the change handler only when the stored value changes, except
 * setShadow, which always calls it. The preview frame, the canvas frame scaled, is what the
 * tracker and point conversion use. Drawing helpers replace a non-finite angle with 0 and a NaN
 * opacity with 1 and clamp it, while the base drawing and hit-test methods do nothing.
 */
#include "ZGOverlay.h"

#include "ZGOverlayGeometry.h"
#include "Utility/ZGBitmapContext.h"

#include <algorithm>
#include <cmath>

ZGOverlay::ZGOverlay()
{
    // Every overlay's tracker gets a rotate handle rooted at the top middle node.
    m_tracker.setHasRotateNode(true);
    m_tracker.setRotateRootNode(ZGTracker::TopMiddle);
}

namespace {

// Stores value and answers whether it differs from what was there (NaN is never
// equal to itself, so a NaN stored over a NaN counts as a change: harmless).
template<typename T>
bool assign(T &field, const T &value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

void ZGOverlay::didChange()
{
    if (m_changeHandler)
        m_changeHandler(*this);
}

void ZGOverlay::setFrame(const QRectF &frame)
{
    if (assign(m_frame, frame))
        didChange();
}

void ZGOverlay::setAngle(double radians)
{
    if (assign(m_angle, radians))
        didChange();
}

void ZGOverlay::setOpacity(double opacity)
{
    if (assign(m_opacity, opacity))
        didChange();
}

void ZGOverlay::setStart(qint64 start)
{
    if (assign(m_start, start))
        didChange();
}

void ZGOverlay::setEnd(qint64 end)
{
    if (assign(m_end, end))
        didChange();
}

void ZGOverlay::setShadowEnabled(bool enabled)
{
    if (assign(m_shadowEnabled, enabled))
        didChange();
}

void ZGOverlay::setShadow(std::shared_ptr<ZGShadow> shadow)
{
    // The pointer is not compared, so any call, even with the same shadow, notifies.
    m_shadow = std::move(shadow);
    didChange();
}

void ZGOverlay::drawInContext(ZGBitmapContext &)
{
}

void ZGOverlay::updatePreviewFrameWithScale(QSizeF scale)
{
    // The tracker is kept in step here because hit testing and drawRotatedTracker read the preview
    // frame.
    m_previewFrame = ZGScaleRect(m_frame, scale);
    m_tracker.setFrame(m_previewFrame);
}

void ZGOverlay::updateRotateCenter(QPointF centre)
{
    // Stores the frame ZGRotateCenterFrame gives; notifies only if it differs.
    setFrame(ZGRotateCenterFrame(m_frame, m_angle, centre));
}

bool ZGOverlay::shouldShowInFrameAtIndex(qint64 index) const
{
    return ZGShowsInFrame(m_start, m_end, index);
}

QPointF ZGOverlay::convertPoint(QPointF point) const
{
    // Converts about the preview frame's centre, so updatePreviewFrameWithScale must have run for
    // the current scale.
    return ZGConvertPoint(point, m_previewFrame.center(), m_angle);
}

void ZGOverlay::drawInContext(ZGBitmapContext &, QSizeF)
{
}

void ZGOverlay::drawTrackerInContext(ZGBitmapContext &)
{
}

bool ZGOverlay::containsPoint(QPointF) const
{
    return false;
}

double ZGOverlay::drawingAngle() const
{
    return std::isfinite(m_angle) ? m_angle : 0.0;
}

double ZGOverlay::drawingOpacity() const
{
    // 1.4 draws at 1 and -0.2 at 0; infinities clamp the same way.
    return std::isnan(m_opacity) ? 1.0 : std::clamp(m_opacity, 0.0, 1.0);
}

void ZGOverlay::applyShadow(ZGBitmapContext &context, float reference, qreal blur) const
{
    // Needs both the flag and a shadow object; with either missing the context's shadow is left
    // untouched.
    if (!m_shadowEnabled || !m_shadow)
        return;
    const QSizeF offset = m_shadow->offsetWithReference(reference);
    context.setShadow(QPointF(offset.width(), offset.height()), blur, m_shadow->color());
}

void ZGOverlay::rotateAbout(ZGBitmapContext &context, QPointF centre) const
{
    // Translate, rotate, translate back: turns about centre rather than the origin.
    context.translate(centre.x(), centre.y());
    context.rotate(drawingAngle());
    context.translate(-centre.x(), -centre.y());
}

void ZGOverlay::drawRotatedTracker(ZGBitmapContext &context) const
{
    // A preview frame with non-finite values draws no tracker.
    if (!ZGIsFiniteRect(m_previewFrame))
        return;
    context.save();
    rotateAbout(context, m_previewFrame.center());
    m_tracker.drawInContext(context);
    context.restore();
}
