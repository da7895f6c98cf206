#pragma once

#include "Preview/ZGPreviewControl.h"
#include "Overlays/ZGCursorKind.h"
#include "Overlays/ZGOverlayEditing.h"
#include "Overlays/ZGTracker.h"
#include "Preview/ZGPlayback.h"
#include "Preview/ZGPreviewCursors.h"

#include <QPointF>
#include <QSizeF>
#include <QWidget>
#include <memory>

class ZGCanvas;
class ZGCanvasView;
class ZGOverlay;
class ZGOverlaysView;
class ZGPreviewDelegate;
class ZGText;
class ZGTextInputView;

// The main window's large preview: the current frame composed into the canvas, the
// overlays of that frame on top, and playback at the project's delay in its playing
// order. The canvas is scaled down to fit the area inside a 16-point margin, never up,
// and centred. The canvas view and the overlay view are its children, the overlay
// view on top.
//
// Overlays are edited here with the pointer: a press selects the overlay under it
// and starts a move, a press on a handle of the selected overlay resizes or turns it,
// a double click on a text edits it in place, and Delete removes the selection.
// Pointer positions are read in the overlay view and moved to the scaled canvas
// space by ZGOverlaysView::convertPoint. Picture and movie files can be dropped here.
class ZGPreview : public QWidget, public ZGPreviewControl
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
    void showFrameAtIndex(qint64 index) override;
    // Redraws the frame, composing it again (the colour effect changed).
    void setImageViewNeedsDisplay() override;
    // Redraws the overlays (one of them changed).
    void setOverlaysViewNeedsDisplay();
    // Forgets every composed frame and drawn overlay and draws both again.
    void reloadData();

    // From the first frame in normal order, the last in reverse order.
    void beginAnimation() override;
    void stopAnimation() override;
    [[nodiscard]] bool isAnimating() const override { return m_playback.isAnimating(); }

    // Makes the canvas this size and moves every overlay so that its centre keeps its
    // place relative to the canvas (the project marks itself changed).
    void chooseNewSize(const QSizeF &size) override;
    // Lays the views out for the canvas size.
    void sizeChanged();
    // Overlay view back to the canvas's own size at scale 1.
    void resetTextViewScale();
    // Sizes and centres the canvas for the preview's size and the canvas size.
    void updateContentLayerFrame();

    // The selected overlay, and the same when it is a text.
    [[nodiscard]] std::shared_ptr<ZGOverlay> editingOverlay() const { return m_editingOverlay; }
    [[nodiscard]] ZGText *editingTextOverlay() const;
    // Whether a text overlay is selected.
    [[nodiscard]] bool editingText() const override { return editingTextOverlay() != nullptr; }
    // Selects the overlay (null: none) in the overlay list, which announces it, and
    // redraws the overlays. A selected text first loses its in-place editor.
    void setEditingOverlay(std::shared_ptr<ZGOverlay> overlay);
    // Selection from outside (the overlays panel): a text edited in place that is not
    // the new selection has its editor closed first.
    void selectOverlay(std::shared_ptr<ZGOverlay> overlay);

    // A new text with the default wording, put on top and selected.
    void createNewText() override;
    // A picture overlay for the file, put on top and selected; at most half the canvas
    // and centred when the picture can be read, left unsized otherwise.
    void addStickerWithPath(const QString &path) override;
    // Removes the selected overlay (the overlay list marks the project changed).
    void deleteEditingOverlay();
    // Removes every overlay.
    void deleteAllOverlays() override;

    // In-place editing of a text: an editor on the text, at the preview's scale and
    // turned like it, takes the keyboard; ending it also clears the selection.
    void beginEditText(ZGText &text);
    void endEditingText();
    [[nodiscard]] ZGTextInputView *textInputView() const { return m_textInputView; }

    // Edits of the selected overlay, in canvas pixels (resizes along the overlay's own
    // axes, by the handle being dragged); nothing without a selection.
    void moveOverlayWithOffset(double dx, double dy);
    void resizeTextRectWithOffset(double dx, double dy);
    void resizeOverlayRectWithOffset(double dx, double dy);
    // After a resize from oldRect: keeps the fixed corner of a turned overlay in its
    // place on screen.
    void updateAxisOfOverlay(ZGOverlay &overlay, const QRectF &oldRect, ZGFixedCorner fixed);

    // The resize cursor for a handle of the selected overlay, by its direction on screen.
    [[nodiscard]] ZGCursorKind cursorOfNode(int node) const;
    // Shows the cursor over the whole preview, unless it already shows.
    void resetCursorRects(ZGCursorKind kind);
    // The cursor shown (a kind whose picture is missing shows the arrow).
    [[nodiscard]] ZGCursorKind currentCursorKind() const { return m_cursorKind; }

signals:
    // After a playback step was shown: the frame index and the clock's time in
    // nanoseconds (see ZGPlayback), for whoever measures playback.
    void frameStepped(qint64 index, qint64 time);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The canvas and the overlays redraw themselves when the project, the effect or
    // the overlays change.
    void followProject();
    // A widget position in the scaled canvas space.
    [[nodiscard]] QPointF canvasPoint(QPointF position) const;
    [[nodiscard]] bool isTextBeingEdited() const;
    // The handle of overlay under p (scaled canvas space); the hidden inner node
    // counts as the body.
    [[nodiscard]] static int handleAt(const ZGOverlay &overlay, QPointF p);
    void pressAt(QPointF p, int clickCount);
    void dragTo(QPointF p);
    void rotateTo(QPointF p);
    void releaseAt(QPointF p);
    // The cursor for the pointer at p over the selected overlay.
    void updateCursorAt(QPointF p);
    // Removes the editor and ends the text's editing.
    void closeTextEditor(ZGText &text);
    void removeTextInputView();
    // The overlay's preview frame follows its frame at once, for the next hit test.
    void refreshPreviewFrame(ZGOverlay &overlay) const;
    // Puts a new overlay on top of the list, ends any text editing and selects it.
    void addOverlayOnTop(std::shared_ptr<ZGOverlay> overlay);

    void showStep(qint64 index, qint64 time);
    // Canvas and overlays show the frame; the selection goes if it is hidden there.
    void applyFrameIndex(qint64 index);
    void dropSelectionHiddenIn(qint64 index);

    ZGPlayback m_playback;
    ZGCanvasView *m_canvasView;
    ZGOverlaysView *m_overlaysView;
    ZGPreviewDelegate *m_delegate = nullptr;
    std::shared_ptr<ZGOverlay> m_editingOverlay;
    ZGTextInputView *m_textInputView = nullptr;

    // The press in progress.
    bool m_isMouseDown = false;
    bool m_isMoving = false;
    int m_draggingNode = ZGTracker::NoNode;
    QPointF m_downPoint{-1, -1};

    ZGPreviewCursors m_cursors;
    ZGCursorKind m_cursorKind = ZGCursorKind::Arrow;
};
