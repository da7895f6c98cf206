#pragma once

#include "ZGShadow.h"
#include "ZGTracker.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <functional>
#include <limits>
#include <memory>

class ZGBitmapContext;

enum class ZGOverlayKind { Text, Image };

// A piece of text or a picture placed over the frames. frame lives in canvas space
// (pixels of the output size, y down); previewFrame is frame times the preview's
// scale. The overlay turns by angle (radians, clockwise on screen in y-down spaces)
// about the centre of the rectangle being drawn, and shows in frames start..end
// (1-based, both included; the largest value of end means up to the last frame).
//
// Every setter of what the GIF shows (frame, angle, opacity, range, shadow, and the
// kinds' own contents) tells the change handler when the value really changes; the
// overlay list sets it, announces the change and marks the project changed.
// Selection, the tracker and previewFrame belong to the preview and tell nothing.
class ZGOverlay
{
public:
    static constexpr qint64 kEndless = std::numeric_limits<qint64>::max();

    virtual ~ZGOverlay() = default;
    ZGOverlay(const ZGOverlay &) = delete;
    ZGOverlay &operator=(const ZGOverlay &) = delete;

    [[nodiscard]] virtual ZGOverlayKind kind() const = 0;

    [[nodiscard]] QRectF frame() const { return m_frame; }
    virtual void setFrame(const QRectF &frame);
    [[nodiscard]] QRectF previewFrame() const { return m_previewFrame; }
    [[nodiscard]] double angle() const { return m_angle; }
    void setAngle(double radians);
    [[nodiscard]] double opacity() const { return m_opacity; }
    void setOpacity(double opacity);
    [[nodiscard]] qint64 start() const { return m_start; }
    void setStart(qint64 start);
    [[nodiscard]] qint64 end() const { return m_end; }
    void setEnd(qint64 end);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }
    [[nodiscard]] bool isShadowEnabled() const { return m_shadowEnabled; }
    void setShadowEnabled(bool enabled);
    [[nodiscard]] ZGTracker &tracker() { return m_tracker; }
    [[nodiscard]] const ZGTracker &tracker() const { return m_tracker; }
    void setTracker(const ZGTracker &tracker) { m_tracker = tracker; }
    // Kept while the shadow is switched off; null means no shadow is set. Editing
    // the shadow in place is not announced: set an edited copy with setShadow.
    [[nodiscard]] std::shared_ptr<ZGShadow> shadow() const { return m_shadow; }
    void setShadow(std::shared_ptr<ZGShadow> shadow);

    // Called after each change of what the overlay shows (not owned by the overlay;
    // the overlay list sets and clears it).
    void setChangeHandler(std::function<void(ZGOverlay &)> handler) { m_changeHandler = std::move(handler); }

    // Draws into a canvas-space surface (the GIF writer's overlay layer).
    virtual void drawInContext(ZGBitmapContext &context);
    // previewFrame = frame scaled by (sx, sy); the tracker follows it.
    virtual void updatePreviewFrameWithScale(QSizeF scale);
    // After a resize: moves frame so that the overlay, turned about its new centre,
    // keeps the place it had when turned about centre (canvas space).
    virtual void updateRotateCenter(QPointF centre);
    // Shown in the frame of 0-based index exactly when start <= index + 1 and index < end.
    [[nodiscard]] virtual bool shouldShowInFrameAtIndex(qint64 index) const;
    // Undoes the rotation about previewFrame's centre, so that a preview point can be
    // tested against the unrotated previewFrame and the tracker.
    [[nodiscard]] virtual QPointF convertPoint(QPointF point) const;
    // Draws into a preview-space surface scaled by (sx, sy) from canvas space.
    virtual void drawInContext(ZGBitmapContext &context, QSizeF scale);
    // Draws the selection frame in preview space.
    virtual void drawTrackerInContext(ZGBitmapContext &context);
    // Whether a canvas-space point lies on the overlay; kinds that can be picked by
    // a click answer it.
    [[nodiscard]] virtual bool containsPoint(QPointF point) const;

protected:
    ZGOverlay();

    // Tells the change handler, if any.
    void didChange();

    void setPreviewFrame(const QRectF &previewFrame) { m_previewFrame = previewFrame; }
    // The angle and opacity made safe to draw with: non-finite angles count as 0,
    // opacity is kept within 0..1 (NaN counts as 1).
    [[nodiscard]] double drawingAngle() const;
    [[nodiscard]] double drawingOpacity() const;
    // Sets the surface's shadow when the shadow is on and set: its offset for the
    // reference length, the given blur and the shadow's colour.
    void applyShadow(ZGBitmapContext &context, float reference, qreal blur) const;
    // Translate to centre, rotate by the angle, translate back.
    void rotateAbout(ZGBitmapContext &context, QPointF centre) const;
    // Turns the surface about previewFrame's centre and lets the tracker draw.
    void drawRotatedTracker(ZGBitmapContext &context) const;

private:
    QRectF m_frame;
    QRectF m_previewFrame;
    double m_angle = 0;
    double m_opacity = 1.0;
    qint64 m_start = 1;
    qint64 m_end = kEndless;
    bool m_selected = false;
    bool m_shadowEnabled = false;
    ZGTracker m_tracker;
    std::shared_ptr<ZGShadow> m_shadow = std::make_shared<ZGShadow>();
    std::function<void(ZGOverlay &)> m_changeHandler;
};
