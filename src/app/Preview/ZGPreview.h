#pragma once

#include "Preview/ZGPlayback.h"

#include <QSizeF>
#include <QWidget>
#include <memory>

class ZGCanvas;
class ZGCanvasView;
class ZGOverlay;
class ZGOverlaysView;
class ZGPreviewDelegate;
class ZGText;

// The main window's large preview: the current frame composed into the canvas, the
// overlays of that frame on top, and playback at the project's delay in its playing
// order. The canvas is scaled down to fit the area inside a 16-point margin, never up,
// and centred. The canvas view and the overlay view are its children, the overlay
// view on top.
class ZGPreview : public QWidget
{
    Q_OBJECT

public:
    explicit ZGPreview(QWidget *parent = nullptr);
    ~ZGPreview() override;

    [[nodiscard]] ZGPreviewDelegate *delegate() const { return m_delegate; }
    // Not owned.
    void setDelegate(ZGPreviewDelegate *delegate) { m_delegate = delegate; }

    [[nodiscard]] ZGCanvasView *canvasView() const { return m_canvasView; }
    [[nodiscard]] ZGCanvas &canvas() const;
    [[nodiscard]] ZGOverlaysView *overlaysView() const { return m_overlaysView; }
    // The playback clock can be replaced here (tests, benchmarks).
    [[nodiscard]] ZGPlayback &playback() { return m_playback; }

    // The index of the frame shown; ZGDataManager-style not-found shows none.
    [[nodiscard]] qint64 currentFrameIndex() const { return m_playback.currentIndex(); }
    // Shows the frame; a selected overlay that does not show in it loses the selection.
    void showFrameAtIndex(qint64 index);
    // Redraws the frame, composing it again (the colour effect changed).
    void setImageViewNeedsDisplay();
    // Redraws the overlays (one of them changed).
    void setOverlaysViewNeedsDisplay();
    // Forgets every composed frame and drawn overlay and draws both again.
    void reloadData();

    // From the first frame in normal order, the last in reverse order.
    void beginAnimation();
    void stopAnimation();
    [[nodiscard]] bool isAnimating() const { return m_playback.isAnimating(); }

    // Makes the canvas this size and moves every overlay so that its centre keeps its
    // place relative to the canvas; marks the project changed.
    void chooseNewSize(QSizeF size);
    // Lays the views out for the canvas size and marks the project changed.
    void sizeChanged();
    // Overlay view back to the canvas's own size at scale 1.
    void resetTextViewScale();
    // Sizes and centres the canvas for the preview's size and the canvas size.
    void updateContentLayerFrame();

    // The selected overlay, and the same when it is a text.
    [[nodiscard]] std::shared_ptr<ZGOverlay> editingOverlay() const { return m_editingOverlay; }
    [[nodiscard]] ZGText *editingText() const;
    // Selects the overlay (null: none), redraws the overlays and posts
    // "ZGOverlaySelectionChanged".
    void setEditingOverlay(std::shared_ptr<ZGOverlay> overlay);

signals:
    // After a playback step was shown: the frame index and the clock's time in
    // nanoseconds (see ZGPlayback), for whoever measures playback.
    void frameStepped(qint64 index, qint64 time);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showStep(qint64 index, qint64 time);
    // Canvas and overlays show the frame; the selection goes if it is hidden there.
    void applyFrameIndex(qint64 index);
    void dropSelectionHiddenIn(qint64 index);

    ZGPlayback m_playback;
    ZGCanvasView *m_canvasView;
    ZGOverlaysView *m_overlaysView;
    ZGPreviewDelegate *m_delegate = nullptr;
    std::shared_ptr<ZGOverlay> m_editingOverlay;
};
