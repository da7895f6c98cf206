#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QWidget>
#include <memory>

class ZGBitmapContext;
class ZGOverlay;

// Draws the overlays shown in the current frame over the preview's canvas, at the
// preview's scale, and the selection frame of the selected one. It covers the whole
// preview (y down, like the overlays' own space); overlays are clipped to the canvas,
// selection frames are not. The drawing is kept until an overlay, the layout or the
// set of overlays shown changes, so playback steps only copy it. It follows the
// overlay list's signals and asks its owner for nothing: a Delete key over the
// selection is announced with deleteRequested.
class ZGOverlaysView : public QWidget
{
    Q_OBJECT

public:
    explicit ZGOverlaysView(QWidget *parent);
    ~ZGOverlaysView() override;

    // Where the canvas lies in this view, in view points.
    [[nodiscard]] QRectF renderFrame() const { return m_renderFrame; }
    void setRenderFrame(const QRectF &frame) { m_renderFrame = frame; }
    // The preview's scale applied to overlay geometry; (1, 1) at first.
    [[nodiscard]] QSizeF scaleSize() const { return m_scaleSize; }
    void setScaleSize(QSizeF scale) { m_scaleSize = scale; }
    // The frame whose overlays are shown; the view redraws when that changes which
    // overlays show.
    [[nodiscard]] qint64 frameIdx() const { return m_frameIdx; }
    void setFrameIdx(qint64 index);

    // Every overlay recomputes its preview frame at the current scale.
    void updatePreviewFrames();
    // Draws every overlay again.
    void setNeedsDisplay();
    // Draws again the area of one overlay (its turned frame grown by 2 points); null
    // does nothing.
    void setNeedsDisplayOverlay(const ZGOverlay *overlay);
    // A view point in the scaled canvas space (origin at renderFrame's origin).
    [[nodiscard]] QPointF convertPoint(QPointF point) const { return point - m_renderFrame.topLeft(); }

    // The topmost overlay shown in frameIdx whose unturned preview frame holds point
    // (scaled canvas space); null when none does.
    [[nodiscard]] std::shared_ptr<ZGOverlay> selectOverlayAtPoint(QPointF point) const;
    // Takes the keyboard only for a selection that is not a text being edited, so
    // that Delete reaches it.
    [[nodiscard]] bool acceptsFirstResponder() const;

signals:
    // Delete or Backspace while the view has the keyboard and accepts it.
    void deleteRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    [[nodiscard]] QList<std::shared_ptr<ZGOverlay>> shownOverlays() const;
    // Draws the overlays and selection frames into the kept layer.
    void drawLayer(const QList<std::shared_ptr<ZGOverlay>> &shown);

    QRectF m_renderFrame;
    QSizeF m_scaleSize{1, 1};
    qint64 m_frameIdx = 0;

    std::unique_ptr<ZGBitmapContext> m_layer;
    // What the layer shows; it is drawn again when this differs.
    QList<const ZGOverlay *> m_layerOverlays;
    bool m_layerValid = false;
};
