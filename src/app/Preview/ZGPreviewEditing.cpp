// Overlay editing in the preview: in-place text editing, resizing, the pointer, the
// keyboard and dropped files. Display, playback and the selection are in ZGPreview.cpp.
#include "ZGPreview.h"

#include "Model/ZGDataManager.h"
#include "Overlays/ZGImage.h"
#include "Overlays/ZGText.h"
#include "Overlays/ZGTextEditView.h"
#include "Overlays/ZGTextInputView.h"
#include "Platform/ZGNotificationCenter.h"
#include "Preview/ZGOverlaysView.h"
#include "Preview/ZGPreviewDelegate.h"
#include "Utility/ZGFileUtility.h"
#include "Utility/ZGQuartzUtility.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QtMath>
#include <algorithm>

namespace {

// The local files of a drag, in order.
QStringList droppedPaths(const QMimeData *data)
{
    // Non-local URLs are skipped, and a null drag yields an empty list.
    QStringList paths;
    if (!data)
        return paths;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

// Only pictures and movies may be dropped.
bool hasMediaFileInFiles(const QStringList &paths)
{
    // True when at least one path is a picture or a movie; the other paths are not removed.
    return ZGContainsImageFile(paths) || ZGContainsMovieFile(paths);
}

} // namespace

// In-place text editing.

void ZGPreview::beginEditText(ZGText &text)
{
    // Any earlier editor is dropped first, so at most one is held.
    removeTextInputView();
    m_textInputView = new ZGTextInputView(m_overlaysView->renderFrame(), this);
    m_textInputView->setScale(m_overlaysView->scaleSize());
    // The editor may grow down to the bottom of the canvas.
    const QRectF canvas(QPointF(0, 0), ZGDataManager::dataManager().frameSize());
    ZGTextEditView *view = ZGTextEditView::editingViewWithFrame(text, canvas, nullptr);
    view->resizeTo(text.frame().size());
    m_textInputView->setEditingView(view);
    // The angle is stored in radians and given here in degrees.
    m_textInputView->placeEditingView(text.frame(), qRadiansToDegrees(text.angle()));
    m_textInputView->show();
    m_textInputView->raise();
    // Its tracker stays hidden while the text is edited.
    text.setSelected(false);
    // The text is held locked while the focus moves to the editor and its edit view, and unlocked
    // after.
    text.setLocked(true);
    m_textInputView->setFocus(Qt::OtherFocusReason);
    view->setFocus(Qt::OtherFocusReason);
    text.setLocked(false);
}

void ZGPreview::endEditingText()
{
    // The editor is closed while the text is still selected, since editingTextOverlay finds it
    // through the selection that the next steps clear.
    if (ZGText *text = editingTextOverlay())
        closeTextEditor(*text);
    removeTextInputView();
    setEditingOverlay(nullptr);
    setFocus(Qt::OtherFocusReason);
}

void ZGPreview::closeTextEditor(ZGText &text)
{
    removeTextInputView();
    text.setSelected(false);
    text.finalizeEditing();
}

void ZGPreview::removeTextInputView()
{
    // The member is cleared before the view goes, so a nested call finds null and returns.
    ZGTextInputView *view = std::exchange(m_textInputView, nullptr);
    if (!view)
        return;
    // Deleted later: the press that ends editing may have passed through it.
    view->hide();
    view->deleteLater();
}

bool ZGPreview::isTextBeingEdited() const
{
    const ZGText *text = editingTextOverlay();
    return text && text->isEditing();
}

// Edits of the selected overlay.

void ZGPreview::refreshPreviewFrame(ZGOverlay &overlay) const
{
    overlay.updatePreviewFrameWithScale(m_overlaysView->scaleSize());
}

void ZGPreview::moveOverlayWithOffset(double dx, double dy)
{
    if (!m_editingOverlay)
        return;
    // dx and dy are canvas pixels, not screen points.
    m_editingOverlay->setFrame(m_editingOverlay->frame().translated(dx, dy));
    refreshPreviewFrame(*m_editingOverlay);
}

void ZGPreview::resizeTextRectWithOffset(double dx, double dy)
{
    ZGText *text = editingTextOverlay();
    if (!text || (dx == 0 && dy == 0))
        return;
    const QRectF old = text->frame();
    // The old frame is kept for the rotation centre; the dragged node decides which corner stays
    // fixed.
    text->setFrame(ZGResizeTextFrame(old, m_draggingNode, dx, dy));
    updateAxisOfOverlay(*text, old, ZGFixedCornerOfNode(m_draggingNode));
}

void ZGPreview::resizeOverlayRectWithOffset(double dx, double dy)
{
    // Only pictures are resized here, keeping their aspect ratio; a text goes through
    // resizeTextRectWithOffset.
    if (!m_editingOverlay || m_editingOverlay->kind() != ZGOverlayKind::Image || (dx == 0 && dy == 0))
        return;
    auto &image = static_cast<ZGImage &>(*m_editingOverlay);
    const QRectF old = image.frame();
    image.setFrame(ZGResizeImageFrame(old, m_draggingNode, dx, dy, image.aspectRatio()));
    updateAxisOfOverlay(image, old, ZGFixedCornerOfNode(m_draggingNode));
}

void ZGPreview::updateAxisOfOverlay(ZGOverlay &overlay, const QRectF &oldRect, ZGFixedCorner fixed)
{
    // The new centre is derived from both rects and the fixed corner, then the preview frame is
    // refreshed for the next hit test.
    overlay.updateRotateCenter(ZGKeptCornerCentre(oldRect, overlay.frame(), fixed));
    refreshPreviewFrame(overlay);
}

// Cursors.

ZGCursorKind ZGPreview::cursorOfNode(int node) const
{
    // Without a selection, the handle's direction is taken at angle 0.
    const double angle = m_editingOverlay ? m_editingOverlay->angle() : 0.0;
    return ZGCursorKindForNodeAngle(ZGTracker::angleOfNode(node, angle));
}

void ZGPreview::resetCursorRects(ZGCursorKind kind)
{
    const ZGCursorKind shown = m_cursors.shownKind(kind);
    // Compared after mapping, so a kind with a missing picture and the arrow count as the same,
    // and setCursor is not called again.
    if (shown == m_cursorKind)
        return;
    m_cursorKind = shown;
    setCursor(m_cursors.cursor(shown));
}

void ZGPreview::updateCursorAt(QPointF p)
{
    // No cursor changes while a text is edited in place or nothing is selected; p is turned into
    // the overlay's own space before the tracker reads it.
    if (!m_editingOverlay || isTextBeingEdited())
        return;
    const QPointF q = m_editingOverlay->convertPoint(p);
    resetCursorRects(m_editingOverlay->tracker().cursorAtPoint(q, m_editingOverlay->angle(), m_isMouseDown));
}

// Pointer.

QPointF ZGPreview::canvasPoint(QPointF position) const
{
    // Widget position, then overlays view position, then the scaled canvas space that hit tests
    // and drags use.
    return m_overlaysView->convertPoint(m_overlaysView->mapFrom(this, position));
}

int ZGPreview::handleAt(const ZGOverlay &overlay, QPointF p)
{
    const int node = overlay.tracker().nodeAtPoint(overlay.convertPoint(p));
    // The inner node is never drawn: a press there grabs the body like any other.
    return node == ZGTracker::InnerNode ? int(ZGTracker::NoNode) : node;
}

void ZGPreview::pressAt(QPointF p, int clickCount)
{
    // The topmost overlay under the pointer; only a selected overlay's handles are checked, so a
    // press on another overlay while one is selected starts a move of that other overlay.
    std::shared_ptr<ZGOverlay> hit = m_overlaysView->selectOverlayAtPoint(p);
    int node = ZGTracker::NoNode;
    if (m_editingOverlay) {
        // The selected overlay's handles win over any overlay above it.
        node = handleAt(*m_editingOverlay, p);
        if (node != ZGTracker::NoNode)
            hit = m_editingOverlay;
    } else if (hit) {
        node = handleAt(*hit, p);
    }

    const ZGText *before = editingTextOverlay();
    // Pressing anything other than the selected text, or empty space, ends its editing and clears
    // the selection first.
    if (before && hit.get() != before)
        endEditingText();

    // A double click on a text opens the editor; a double click on any other kind is handled as a
    // single press.
    if (hit && clickCount >= 2 && hit->kind() == ZGOverlayKind::Text) {
        resetCursorRects(ZGCursorKind::Arrow);
        beginEditText(static_cast<ZGText &>(*hit));
        m_overlaysView->setNeedsDisplay();
    } else if (hit) {
        m_isMouseDown = true;
        m_downPoint = p;
        m_draggingNode = node;
        if (node != ZGTracker::NoNode) {
            // A handle: the selection stays as it is.
            updateCursorAt(p);
            return;
        }
        m_isMoving = true;
        resetCursorRects(ZGCursorKind::ClosedHand);
    } else {
        resetCursorRects(ZGCursorKind::Arrow);
    }

    setEditingOverlay(hit);
    // before is set only for a selected text, so pressing a selected picture again still redraws
    // and notifies the delegate; a press on empty space with nothing selected stops here.
    if (hit.get() == before)
        return;
    m_overlaysView->setNeedsDisplay();
    if (m_delegate)
        m_delegate->previewTextSelectionChanged();
    // Delete then reaches the overlay view.
    if (editingTextOverlay() && m_overlaysView->acceptsFirstResponder())
        m_overlaysView->setFocus(Qt::MouseFocusReason);
}

void ZGPreview::dragTo(QPointF p)
{
    if (isTextBeingEdited())
        return;
    const QSizeF scale = m_overlaysView->scaleSize();
    if (ZGTracker::isResizeNode(m_draggingNode)) {
        if (m_editingOverlay) {
            const QPointF q = m_editingOverlay->convertPoint(p);
            const QPointF q0 = m_editingOverlay->convertPoint(m_downPoint);
            // The offset is taken in the overlay's own space and divided by the scale: at scale
            // 0.5 a 10-point move becomes 20 canvas pixels.
            const double dx = (q.x() - q0.x()) / scale.width();
            const double dy = (q.y() - q0.y()) / scale.height();
            if (editingTextOverlay())
                resizeTextRectWithOffset(dx, dy);
            else
                resizeOverlayRectWithOffset(dx, dy);
        }
        // The anchor moves every step, so each offset is only the change since the last move
        // event.
        m_downPoint = p;
    } else if (m_draggingNode == ZGTracker::RotateNode) {
        rotateTo(p);
    } else if (m_isMoving) {
        // Moves use the scaled canvas space without the overlay's rotation, divided by the scale
        // as for resizes.
        moveOverlayWithOffset(float((p.x() - m_downPoint.x()) / scale.width()),
                              float((p.y() - m_downPoint.y()) / scale.height()));
        m_downPoint = p;
    } else {
        m_downPoint = p;
    }
    // The overlay's own setters announce the edit: the overlays redraw and the
    // project is marked changed.
}

void ZGPreview::rotateTo(QPointF p)
{
    if (!m_editingOverlay)
        return;
    const QSizeF scale = m_overlaysView->scaleSize();
    const QPointF centre = m_editingOverlay->frame().center();
    // The frame centre is in canvas pixels and is scaled to match p's scaled space before the
    // angles are measured.
    const QPointF c(centre.x() * scale.width(), centre.y() * scale.height());
    const double a1 = ZGAngleOfPoint(p, c, 0);
    const double a0 = ZGAngleOfPoint(m_downPoint, c, 0);
    const ZGRotationStep step = ZGRotateStep(m_editingOverlay->angle(), a0, a1);
    m_editingOverlay->setAngle(step.angle);
    // While snapped, the turn is measured from the old anchor.
    if (!step.snapped)
        m_downPoint = p;
}

void ZGPreview::releaseAt(QPointF p)
{
    if (isTextBeingEdited())
        return;
    // Resets the press state to its defaults, then picks the hover cursor for p; during in-place
    // editing none of this runs.
    m_downPoint = QPointF(-1, -1);
    m_draggingNode = ZGTracker::NoNode;
    m_isMouseDown = false;
    m_isMoving = false;
    updateCursorAt(p);
}

void ZGPreview::mousePressEvent(QMouseEvent *event)
{
    // Other buttons are ignored so the event reaches the parent.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressAt(canvasPoint(event->position()), 1);
}

void ZGPreview::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // A double click is handled as a press with a click count of 2; the first click of the pair
    // already came through mousePressEvent.
    pressAt(canvasPoint(event->position()), 2);
}

void ZGPreview::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF p = canvasPoint(event->position());
    // With the left button held the pointer drags; otherwise it only updates the hover cursor.
    if (event->buttons() & Qt::LeftButton)
        dragTo(p);
    else
        updateCursorAt(p);
}

void ZGPreview::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    releaseAt(canvasPoint(event->position()));
}

void ZGPreview::enterEvent(QEnterEvent *)
{
    // During a press, the drag's cursor is kept.
    if (!m_isMouseDown)
        resetCursorRects(ZGCursorKind::Arrow);
}

void ZGPreview::leaveEvent(QEvent *)
{
    if (!m_isMouseDown)
        resetCursorRects(ZGCursorKind::Arrow);
}

// Keys.

void ZGPreview::keyPressEvent(QKeyEvent *event)
{
    // Backspace and Delete both remove the selection; any other key is ignored so it reaches the
    // parent.
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        deleteEditingOverlay();
    else
        event->ignore();
}

// Dropped files.

void ZGPreview::dragEnterEvent(QDragEnterEvent *event)
{
    // Entering uses the same test as moving, so the drop is accepted from the first event.
    dragMoveEvent(event);
}

void ZGPreview::dragMoveEvent(QDragMoveEvent *event)
{
    // Accepted as a copy when any local path is a picture or a movie.
    if (hasMediaFileInFiles(droppedPaths(event->mimeData()))) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void ZGPreview::dropEvent(QDropEvent *event)
{
    const QStringList paths = droppedPaths(event->mimeData());
    if (!hasMediaFileInFiles(paths)) {
        event->ignore();
        return;
    }
    // The drop is accepted even without a delegate, which then gets nothing.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (!m_delegate)
        return;
    // A movie wins: only the first movie path is passed and the other files are dropped; otherwise
    // every local path goes on, in order, even any that is not a picture.
    if (ZGContainsMovieFile(paths)) {
        const auto movie = std::find_if(paths.begin(), paths.end(), ZGIsMovieFile);
        m_delegate->previewDragMovieWithURL(QUrl::fromLocalFile(*movie));
        return;
    }
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    m_delegate->previewDragAndDropWithURLs(urls);
}
