/*
 * Wraps a QImage and an active QPainter as a drawing surface whose base space is y-up unless the
 * context is flipped, with a stack of saved states, a current path and a drop shadow. create makes
 * the image and begins painting. Every fill, stroke and image draw goes through drawWithShadow,
 * which either paints directly or, when a shadow is set, paints into an offscreen layer, derives
 * the shadow from it with ZGMakeShadowImage and composites both. Fill, stroke, line width and
 * shadow live in m_state, which save and restore push and pop alongside the painter's own state.
 */
#include "ZGBitmapContext.h"

#include "ZGDropShadow.h"

#include <QtMath>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

std::unique_ptr<ZGBitmapContext> ZGBitmapContext::create(QSize size, Orientation orientation, QImage::Format format)
{
    // A zero or negative width or height gives no context.
    if (size.isEmpty())
        return nullptr;
    QImage image(size, format);
    if (image.isNull()) {
        std::fputs("Memory not allocated!\n", stderr);
        return nullptr;
    }
    // The surface starts fully transparent, so anything left undrawn stays clear.
    image.fill(Qt::transparent);
    std::unique_ptr<ZGBitmapContext> context(new ZGBitmapContext(std::move(image), orientation));
    // The constructor cannot report failure, so create checks that the painter began and otherwise
    // drops the context.
    if (!context->m_painter.isActive()) {
        std::fputs("Context not created!\n", stderr);
        return nullptr;
    }
    return context;
}

ZGBitmapContext::ZGBitmapContext(QImage image, Orientation orientation)
    : m_image(std::move(image)), m_orientation(orientation)
{
    if (!m_painter.begin(&m_image))
        return;
    m_painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Everything drawn later composes with this base transform, so caller coordinates are y-up
    // unless flipped.
    m_painter.setTransform(baseTransform());
}

ZGBitmapContext::~ZGBitmapContext()
{
    if (m_painter.isActive())
        m_painter.end();
}

// When not flipped, y maps to height − y: on a 100-pixel-high image, y = 10 lands on device row
// 90.
QTransform ZGBitmapContext::baseTransform() const
{
    if (isFlipped())
        return {};
    // y up: the bottom row of pixels is y = 0.
    return QTransform(1, 0, 0, -1, 0, m_image.height());
}

QImage ZGBitmapContext::snapshot() const
{
    // A deep copy, so later drawing does not alter the returned image.
    return m_image.copy();
}

void ZGBitmapContext::save()
{
    m_painter.save();
    // m_state is pushed together with the painter state; restore does nothing on an empty stack,
    // so the two stacks keep the same depth.
    m_saved.push_back(m_state);
}

void ZGBitmapContext::restore()
{
    if (m_saved.empty())
        return;
    m_painter.restore();
    m_state = m_saved.back();
    m_saved.pop_back();
}

void ZGBitmapContext::translate(qreal dx, qreal dy)
{
    m_painter.translate(dx, dy);
}

void ZGBitmapContext::rotate(qreal radians)
{
    // Angles come in radians; QPainter takes degrees.
    m_painter.rotate(qRadiansToDegrees(radians));
}

void ZGBitmapContext::scale(qreal sx, qreal sy)
{
    m_painter.scale(sx, sy);
}

QTransform ZGBitmapContext::transform() const
{
    // Removes the base transform, leaving the caller's own transforms: with none applied the
    // result is the identity.
    return m_painter.worldTransform() * baseTransform().inverted();
}

void ZGBitmapContext::clipToRect(const QRectF &rect)
{
    // Each call intersects with the current clip, so the clip only narrows until restore.
    m_painter.setClipRect(rect, Qt::IntersectClip);
}

void ZGBitmapContext::setAlpha(qreal alpha)
{
    // The painter opacity multiplies every later draw, the shadow included.
    m_painter.setOpacity(alpha);
}

void ZGBitmapContext::setShadow(QPointF offset, qreal blur, const QColor &color)
{
    // A shadow further away than the surface reaches cannot show, and absurd values
    // must not size a shadow layer or overflow the pixel arithmetic.
    const qreal limit = 2.0 * std::max(m_image.width(), m_image.height());
    // A non-finite or far-off offset clears the whole shadow: on a 100×50 surface limit is 200, so
    // |x| above 300 or |y| above 250 turns it off.
    if (!std::isfinite(offset.x()) || !std::isfinite(offset.y()) || std::abs(offset.x()) > m_image.width() + limit
        || std::abs(offset.y()) > m_image.height() + limit) {
        m_state.shadowOffset = {};
        m_state.shadowBlur = 0;
        m_state.shadowColor = QColor();
        return;
    }
    m_state.shadowOffset = offset;
    // Blur is clamped to [0, limit]; NaN or infinity become 0.
    m_state.shadowBlur = std::isfinite(blur) ? std::clamp<qreal>(blur, 0, limit) : 0;
    m_state.shadowColor = color;
}

void ZGBitmapContext::clearShadow()
{
    setShadow({}, 0, QColor());
}

bool ZGBitmapContext::hasShadow() const
{
    // A shadow needs a visible color and either an offset or a blur; with neither it would lie
    // exactly under the shape.
    const bool visible = m_state.shadowColor.isValid() && m_state.shadowColor.alpha() > 0;
    return visible && (!m_state.shadowOffset.isNull() || m_state.shadowBlur > 0);
}

QPen ZGBitmapContext::strokePen() const
{
    QPen pen(m_state.stroke, m_state.lineWidth);
    // Flat caps and miter joins apply to every stroke.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void ZGBitmapContext::clearRect(const QRectF &rect)
{
    m_painter.save();
    m_painter.setOpacity(1);
    // Clear mode at opacity 1 zeroes the pixels whatever alpha is set; the surrounding save and
    // restore bring the mode back.
    m_painter.setCompositionMode(QPainter::CompositionMode_Clear);
    m_painter.fillRect(rect, Qt::transparent);
    m_painter.restore();
}

void ZGBitmapContext::fillRect(const QRectF &rect)
{
    const QColor color = m_state.fill;
    // The rect goes in as bounds, so a shadow layer covers only the rect's area instead of the
    // whole reach.
    drawWithShadow(rect, [&](QPainter &p) { p.fillRect(rect, color); });
}

void ZGBitmapContext::stroke(const std::function<void(QPainter &)> &shape)
{
    const QPen pen = strokePen();
    // Strokes pass no bounds, since the pen reaches beyond the shape; a shadow layer then covers
    // the whole reach.
    drawWithShadow([&](QPainter &p) {
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        shape(p);
    });
}

void ZGBitmapContext::strokeRect(const QRectF &rect)
{
    stroke([&](QPainter &p) { p.drawRect(rect); });
}

void ZGBitmapContext::frameRect(const QRectF &rect)
{
    QPainterPath frame;
    frame.addRect(rect);
    // The inner rect, one unit in on each side, cuts a hole under the path's default odd-even
    // fill, leaving a one-unit frame.
    frame.addRect(rect.adjusted(1, 1, -1, -1));
    const QColor color = m_state.fill;
    drawWithShadow([&](QPainter &p) { p.fillPath(frame, color); });
}

void ZGBitmapContext::fillEllipse(const QRectF &rect)
{
    const QColor color = m_state.fill;
    drawWithShadow(rect, [&](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(rect);
    });
}

void ZGBitmapContext::strokeEllipse(const QRectF &rect)
{
    stroke([&](QPainter &p) { p.drawEllipse(rect); });
}

void ZGBitmapContext::moveTo(QPointF point)
{
    m_path.moveTo(point);
}

void ZGBitmapContext::addLineTo(QPointF point)
{
    m_path.lineTo(point);
}

void ZGBitmapContext::strokePath()
{
    // The current path is consumed, so the next moveTo starts a fresh one.
    const QPainterPath path = std::exchange(m_path, QPainterPath());
    const QPen pen = strokePen();
    drawWithShadow([&](QPainter &p) { p.strokePath(path, pen); });
}

void ZGBitmapContext::drawImage(const QRectF &rect, const QImage &image, qreal fraction, const QRectF &source)
{
    if (image.isNull() || rect.isEmpty())
        return;
    // A null source means the whole image.
    const QRectF from = source.isNull() ? QRectF(image.rect()) : source;
    const bool flipped = isFlipped();
    drawWithShadow(rect, [&](QPainter &p) {
        // The fraction multiplies the alpha set by setAlpha: 0.5 under alpha 0.5 draws at 0.25.
        p.setOpacity(p.opacity() * fraction);
        if (flipped) {
            p.drawImage(rect, image, from);
            return;
        }
        // Picture rows run downward: turn them so the first row lies at the top of rect.
        p.translate(rect.left(), rect.bottom());
        p.scale(1, -1);
        p.drawImage(QRectF(0, 0, rect.width(), rect.height()), image, from);
    });
}

void ZGBitmapContext::drawWithShadow(const std::function<void(QPainter &)> &paint)
{
    drawWithShadow(QRectF(), paint);
}

void ZGBitmapContext::drawWithShadow(const QRectF &bounds, const std::function<void(QPainter &)> &paint)
{
    // Without a shadow, or when no layer could be allocated, the content is painted directly; save
    // and restore keep the paint callback's pen, brush and transform from leaking.
    if (hasShadow() && paintWithShadow(bounds, paint))
        return;
    m_painter.save();
    paint(m_painter);
    m_painter.restore();
}

bool ZGBitmapContext::paintWithShadow(const QRectF &bounds, const std::function<void(QPainter &)> &paint)
{
    // The base space's y runs up, device pixels run down.
    const QPoint offset(qRound(m_state.shadowOffset.x()), -qRound(m_state.shadowOffset.y()));
    // extent is the blur's spread in pixels on each side; the area grows by it so the blurred edge
    // is not cut off.
    const int extent = ZGShadowBlurExtent(m_state.shadowBlur);
    // Whatever can show on the surface or cast a shadow onto it.
    const QRect surface = m_image.rect();
    // The surface plus the surface shifted back by the offset, since content there casts its
    // shadow onto the image; offset (10, 0) on 100×100 reaches x from -10 to 99.
    QRect reach = surface.united(surface.translated(-offset));
    // Antialiasing may touch the pixel next to the bounds. The bounds are cut to the
    // reach before they become whole pixels: huge bounds would overflow int.
    if (!bounds.isNull()) {
        const QRectF drawn = m_painter.worldTransform().mapRect(bounds).adjusted(-1, -1, 1, 1);
        reach &= (drawn & QRectF(reach)).toAlignedRect();
    }
    // Nothing within reach can show or cast a shadow, so the draw counts as done.
    if (reach.isEmpty())
        return true;
    const QRect area = reach.adjusted(-extent, -extent, extent, extent);

    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    // Too large for a shadow layer: the caller still draws the content.
    if (layer.isNull())
        return false;
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setRenderHints(m_painter.renderHints());
        // The real painter's world transform, shifted so the area's top-left is the layer's
        // origin.
        p.setTransform(m_painter.worldTransform() * QTransform::fromTranslate(-area.left(), -area.top()));
        p.setPen(m_painter.pen());
        p.setBrush(m_painter.brush());
        p.setFont(m_painter.font());
        paint(p);
    }
    // Only the painted pixels are shaded and copied back, trimming the layer's empty margin.
    const QRect painted = ZGPaintedBounds(layer);
    if (painted.isEmpty())
        return true;
    const QImage shadow = ZGMakeShadowImage(layer, painted, m_state.shadowBlur, m_state.shadowColor);

    // Global alpha and clip still apply: both live in the painter, the clip in pixels.
    m_painter.save();
    m_painter.resetTransform();
    // Device position of the painted part; the shadow image starts extent pixels before it on each
    // side and is moved by the offset.
    const QPoint origin = area.topLeft() + painted.topLeft();
    if (!shadow.isNull())
        m_painter.drawImage(origin - QPoint(extent, extent) + offset, shadow);
    // The content is drawn after its shadow, so it covers it.
    m_painter.drawImage(origin, layer, painted);
    m_painter.restore();
    return true;
}

std::unique_ptr<ZGBitmapContext> ZGCreateBitmapContext(float width, float height)
{
    // Written as a negated test so NaN sizes are rejected too.
    if (!(width > 0 && height > 0))
        return nullptr;
    // Fractional sizes round up, e.g. 10.2 × 3 becomes 11 × 3.
    const double w = std::ceil(double(width));
    const double h = std::ceil(double(height));
    // Checked in double before the int cast, which could not hold larger values.
    if (w > std::numeric_limits<int>::max() || h > std::numeric_limits<int>::max()) {
        std::fputs("Memory not allocated!\n", stderr);
        return nullptr;
    }
    return ZGBitmapContext::create(QSize(int(w), int(h)));
}

void ZGReleaseBitmapContext(std::unique_ptr<ZGBitmapContext> context)
{
    // Destroying the context ends painting on its image.
    context.reset();
}
