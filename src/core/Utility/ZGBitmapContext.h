#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <functional>
#include <memory>
#include <vector>

// A drawing surface on a bitmap it owns. Its base space is y up with the origin at
// the lower left, like the canvas; overlay layers use a flipped one, y down with the
// origin at the top left. Units are pixels. The graphics state (transform, clip,
// global alpha, shadow, colours, line width) is kept by save() and restore().
class ZGBitmapContext
{
public:
    enum class Orientation { YUp, YDown };

    // Null, with "Memory not allocated!" or "Context not created!" on the error
    // stream, when the bitmap or its painter cannot be made. Starts fully transparent.
    static std::unique_ptr<ZGBitmapContext> create(QSize size, Orientation orientation = Orientation::YUp,
                                                   QImage::Format format = QImage::Format_RGBA8888_Premultiplied);
    ~ZGBitmapContext();
    ZGBitmapContext(const ZGBitmapContext &) = delete;
    ZGBitmapContext &operator=(const ZGBitmapContext &) = delete;

    [[nodiscard]] QSize size() const { return m_image.size(); }
    [[nodiscard]] bool isFlipped() const { return m_orientation == Orientation::YDown; }
    // The pixels as they are now; copy them (snapshot) to keep them past later drawing.
    [[nodiscard]] const QImage &image() const { return m_image; }
    [[nodiscard]] QImage snapshot() const;
    // For drawing the operations below do not cover, in the current space. Drawing
    // through it directly casts no shadow: wrap it in drawWithShadow.
    [[nodiscard]] QPainter &painter() { return m_painter; }

    void save();
    void restore();

    // Later drawing in current units; angles in radians, turning from +x towards +y.
    void translate(qreal dx, qreal dy);
    void rotate(qreal radians);
    void scale(qreal sx, qreal sy);
    // The current transform relative to the base space.
    [[nodiscard]] QTransform transform() const;

    void clipToRect(const QRectF &rect);
    // Sets global alpha (not multiplied): later drawing and its shadow are scaled by it.
    void setAlpha(qreal alpha);
    [[nodiscard]] qreal alpha() const { return m_painter.opacity(); }

    // offset and blur are pixels of the unflipped base space (positive y moves the
    // shadow up on screen, also in a flipped surface), whatever the transform. Zero
    // offset with zero blur, or a fully transparent colour, ends the shadow; so does an
    // offset that is not finite or lies beyond what the surface can show. The blur is
    // kept within twice the surface's longer side.
    void setShadow(QPointF offset, qreal blur, const QColor &color);
    void clearShadow();
    [[nodiscard]] bool hasShadow() const;

    void setFillColor(const QColor &color) { m_state.fill = color; }
    void setStrokeColor(const QColor &color) { m_state.stroke = color; }
    void setLineWidth(qreal width) { m_state.lineWidth = width; }

    // Leaves transparent pixels, ignoring alpha and shadow.
    void clearRect(const QRectF &rect);
    void fillRect(const QRectF &rect);
    void strokeRect(const QRectF &rect);
    // A one-unit frame inside rect in the fill colour.
    void frameRect(const QRectF &rect);
    void fillEllipse(const QRectF &rect);
    void strokeEllipse(const QRectF &rect);
    // Lines: points are taken in the space current when the path is stroked,
    // which empties the path.
    void moveTo(QPointF point);
    void addLineTo(QPointF point);
    void strokePath();

    // Draws the source part of image (all of it when source is null) into rect,
    // upright on screen in either orientation, its alpha multiplied by fraction.
    void drawImage(const QRectF &rect, const QImage &image, qreal fraction = 1.0, const QRectF &source = {});

    // Runs paint on the current space; while a shadow is set, what it paints casts
    // it. The painter handed over starts with this surface's transform, pen, brush,
    // font and render hints.
    void drawWithShadow(const std::function<void(QPainter &)> &paint);
    // The same for drawing known to stay inside bounds (current units): the shadow
    // layer then covers only those bounds and the blur around them, not the surface.
    void drawWithShadow(const QRectF &bounds, const std::function<void(QPainter &)> &paint);

private:
    struct State {
        QPointF shadowOffset;
        qreal shadowBlur = 0;
        QColor shadowColor;
        QColor fill = Qt::black;
        QColor stroke = Qt::black;
        qreal lineWidth = 1;
    };

    ZGBitmapContext(QImage image, Orientation orientation);
    [[nodiscard]] QTransform baseTransform() const;
    [[nodiscard]] QPen strokePen() const;
    void stroke(const std::function<void(QPainter &)> &shape);
    // False when no shadow layer could be made; nothing is drawn then. A null bounds
    // means the drawing may reach anywhere.
    bool paintWithShadow(const QRectF &bounds, const std::function<void(QPainter &)> &paint);

    QImage m_image;
    QPainter m_painter;
    Orientation m_orientation;
    State m_state;
    std::vector<State> m_saved;
    QPainterPath m_path;
};

// A y-up RGBA surface of width x height pixels (rounded up); null when either is 0
// or less, or when it cannot be made.
std::unique_ptr<ZGBitmapContext> ZGCreateBitmapContext(float width, float height);

// Frees the surface and its pixels; null is allowed.
void ZGReleaseBitmapContext(std::unique_ptr<ZGBitmapContext> context);
