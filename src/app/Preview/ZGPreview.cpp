/*
 * Lays out the preview as a canvas view with a full-size overlays view above it, and drives frame
 * changes from a ZGPlayback timer. Playback steps, explicit frame jumps and project signals all
 * end in applyFrameIndex or updateContentLayerFrame, which keep the canvas view, the overlays view
 * and any text editor at the same render frame and scale. Selection lives in m_editingOverlay and
 * is mirrored to the overlay manager. Changing it closes any open text editor first and drops a
 * selection that is hidden in the shown frame.
 */
#include "ZGPreview.h"

#include "Effects/ZGFilterManager.h"
#include "Model/ZGDataManager.h"
#include "Overlays/ZGImage.h"
#include "Overlays/ZGOverlayManager.h"
#include "Overlays/ZGText.h"
#include "Overlays/ZGTextInputView.h"
#include "Platform/ZGNotificationCenter.h"
#include "Platform/ZGStrings.h"
#include "Preview/ZGCanvasView.h"
#include "Preview/ZGOverlaysView.h"
#include "Preview/ZGPreviewDelegate.h"
#include "Preview/ZGPreviewLayout.h"

#include <QPaintEvent>
#include <QPainter>
#include <QtMath>

namespace {

const QColor kBackgroundColor(62, 62, 64);

} // namespace

ZGPreview::ZGPreview(QWidget *parent)
    : QWidget(parent)
{
    const QSizeF canvasSize = ZGDataManager::dataManager().frameSize();
    // The canvas view starts at the canvas size, and updateContentLayerFrame then moves it into
    // place.
    m_canvasView = new ZGCanvasView(QRect(QPoint(0, 0), canvasSize.toSize()), this);
    m_overlaysView = new ZGOverlaysView(this);
    connect(m_overlaysView, &ZGOverlaysView::deleteRequested, this, &ZGPreview::deleteEditingOverlay);
    m_overlaysView->setGeometry(rect());
    // The overlays view is raised so that it paints above the canvas view.
    m_overlaysView->raise();
    connect(&m_playback, &ZGPlayback::stepped, this, &ZGPreview::showStep);
    // A text that grows while edited moves its frame: the editor follows it.
    connect(&ZGNotificationCenter::defaultCenter(), &ZGNotificationCenter::textDidProcessEditing, this,
            [this](ZGText *text) {
                // This applies only to the text being edited, and only while its editor exists.
                if (m_textInputView && text == editingTextOverlay())
                    m_textInputView->placeEditingView(text->frame(), qRadiansToDegrees(text->angle()));
            });
    // Mouse tracking delivers pointer moves even without a pressed button.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setAcceptDrops(true);
    followProject();
    updateContentLayerFrame();
}

void ZGPreview::followProject()
{
    ZGDataManager &project = ZGDataManager::dataManager();
    const auto redrawFrame = [this] { m_canvasView->update(); };
    // A change to the frames can alter both the picture and which overlays show, so both views
    // redraw.
    connect(&project, &ZGDataManager::framesChanged, this, [this] {
        m_canvasView->update();
        m_overlaysView->setNeedsDisplay();
    });
    connect(&project, &ZGDataManager::sizeModeChanged, this, redrawFrame);
    connect(&project, &ZGDataManager::fillColorChanged, this, redrawFrame);
    connect(&project, &ZGDataManager::frameSizeChanged, this, [this] {
        updateContentLayerFrame();
        if (ZGText *text = editingTextOverlay())
            m_overlaysView->setNeedsDisplayOverlay(text);
    });
    connect(&ZGFilterManager::filterManager(), &ZGFilterManager::effectChanged, this, redrawFrame);
    // A selection made elsewhere (the overlays panel, a removal) is the preview's too.
    ZGOverlayManager &overlays = ZGOverlayManager::overlayManager();
    // When the signal comes from this preview's own setSelectedOverlay call, selected already
    // matches and nothing happens again.
    connect(&overlays, &ZGOverlayManager::selectionChanged, this, [this, &overlays](ZGOverlay *selected) {
        if (selected != m_editingOverlay.get())
            setEditingOverlay(overlays.selectedOverlay());
    });
}

ZGPreview::~ZGPreview()
{
    // The text must not outlive its editor's ties to it.
    if (ZGText *text = editingTextOverlay())
        closeTextEditor(*text);
}

ZGCanvas &ZGPreview::canvas() const
{
    return m_canvasView->canvas();
}

ZGText *ZGPreview::editingTextOverlay() const
{
    if (m_editingOverlay && m_editingOverlay->kind() == ZGOverlayKind::Text)
        return static_cast<ZGText *>(m_editingOverlay.get());
    return nullptr;
}

void ZGPreview::showFrameAtIndex(qint64 index)
{
    // Playback continues from the frame shown by hand.
    m_playback.setCurrentIndex(index);
    applyFrameIndex(index);
    dropSelectionHiddenIn(index);
}

void ZGPreview::setImageViewNeedsDisplay()
{
    m_canvasView->update();
}

void ZGPreview::setOverlaysViewNeedsDisplay()
{
    m_overlaysView->setNeedsDisplay();
}

void ZGPreview::reloadData()
{
    canvas().invalidate();
    m_canvasView->update();
    m_overlaysView->setNeedsDisplay();
}

void ZGPreview::beginAnimation()
{
    m_playback.begin();
}

void ZGPreview::stopAnimation()
{
    m_playback.stop();
}

void ZGPreview::chooseNewSize(const QSizeF &size)
{
    ZGDataManager &project = ZGDataManager::dataManager();
    const QSizeF old = project.frameSize();
    project.setFrameSize(size);
    // A side that was empty has no proportion to keep: that coordinate stays.
    const qreal sx = old.width() > 0 ? size.width() / old.width() : 1;
    const qreal sy = old.height() > 0 ? size.height() / old.height() : 1;
    for (const auto &overlay : ZGOverlayManager::overlayManager().overlays()) {
        QRectF frame = overlay->frame();
        frame.moveCenter(QPointF(frame.center().x() * sx, frame.center().y() * sy));
        overlay->setFrame(frame);
    }
    m_overlaysView->updatePreviewFrames();
    sizeChanged();
}

void ZGPreview::sizeChanged()
{
    updateContentLayerFrame();
    if (ZGText *text = editingTextOverlay())
        m_overlaysView->setNeedsDisplayOverlay(text);
}

void ZGPreview::resetTextViewScale()
{
    const QSizeF canvasSize = ZGDataManager::dataManager().frameSize();
    // The render frame keeps its origin and gets the canvas size at scale 1.
    m_overlaysView->setRenderFrame(QRectF(m_overlaysView->renderFrame().topLeft(), canvasSize));
    m_overlaysView->setScaleSize(QSizeF(1, 1));
}

void ZGPreview::updateContentLayerFrame()
{
    const ZGPreviewLayout layout = ZGPreviewLayout::forBounds(rect(), ZGDataManager::dataManager().frameSize());
    // The reset comes first, so the scale stays (1, 1) unless the layout asks for another.
    resetTextViewScale();
    // Widgets take whole points: the canvas view gets the render frame rounded.
    m_canvasView->setFrame(layout.renderFrame.toRect());
    m_overlaysView->setRenderFrame(layout.renderFrame);
    if (layout.scale != 1)
        m_overlaysView->setScaleSize(QSizeF(layout.scale, layout.scale));
    m_overlaysView->updatePreviewFrames();
    m_overlaysView->setNeedsDisplay();
    if (m_textInputView) {
        // An open text editor takes the same scale and frame, so its inner units remain canvas
        // pixels.
        m_textInputView->setScale(m_overlaysView->scaleSize());
        m_textInputView->setFrame(layout.renderFrame);
    }
}

void ZGPreview::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Only the dirty area is filled. The child views paint over it.
    painter.fillRect(event->rect(), kBackgroundColor);
}

void ZGPreview::resizeEvent(QResizeEvent *)
{
    // The overlays view always covers the whole preview, including the margins around the canvas.
    m_overlaysView->setGeometry(rect());
    updateContentLayerFrame();
}

void ZGPreview::showStep(qint64 index, qint64 time)
{
    applyFrameIndex(index);
    // The delegate is optional, so steps still show without one.
    if (m_delegate)
        m_delegate->previewShowFrameAtIndex(index);
    dropSelectionHiddenIn(index);
    emit frameStepped(index, time);
}

void ZGPreview::applyFrameIndex(qint64 index)
{
    canvas().setFrameIndex(index);
    m_canvasView->update();
    m_overlaysView->setFrameIdx(index);
}

void ZGPreview::dropSelectionHiddenIn(qint64 index)
{
    // A selection that is not visible in the shown frame is dropped.
    if (m_editingOverlay && !m_editingOverlay->shouldShowInFrameAtIndex(index))
        setEditingOverlay(nullptr);
}

// Selection.

void ZGPreview::setEditingOverlay(std::shared_ptr<ZGOverlay> overlay)
{
    if (overlay == m_editingOverlay)
        return;
    // An open editor is closed, and focus returns to the preview so that keys stop going to the
    // editor.
    if (ZGText *text = editingTextOverlay()) {
        closeTextEditor(*text);
        setFocus(Qt::OtherFocusReason);
    }
    if (m_editingOverlay)
        m_editingOverlay->setSelected(false);
    m_editingOverlay = std::move(overlay);
    if (m_editingOverlay)
        m_editingOverlay->setSelected(true);
    // The manager is told last, after the selected flags are already set.
    ZGOverlayManager::overlayManager().setSelectedOverlay(m_editingOverlay);
    m_overlaysView->setNeedsDisplay();
}

void ZGPreview::selectOverlay(std::shared_ptr<ZGOverlay> overlay)
{
    ZGText *text = editingTextOverlay();
    if (text && text != overlay.get())
        closeTextEditor(*text);
    setEditingOverlay(std::move(overlay));
}

void ZGPreview::createNewText()
{
    addOverlayOnTop(std::make_shared<ZGText>(ZGLocalizedString("DefaultNewText")));
}

void ZGPreview::addStickerWithPath(const QString &path)
{
    // The sticker is placed relative to the current canvas size before it is added.
    auto sticker = std::make_shared<ZGImage>(path);
    sticker->placeOnCanvas(ZGDataManager::dataManager().frameSize());
    addOverlayOnTop(std::move(sticker));
}

void ZGPreview::addOverlayOnTop(std::shared_ptr<ZGOverlay> overlay)
{
    ZGOverlayManager::overlayManager().addOverlay(overlay);
    // Pickable at once, before the overlay view has drawn it.
    refreshPreviewFrame(*overlay);
    if (editingTextOverlay())
        endEditingText();
    setEditingOverlay(std::move(overlay));
}

void ZGPreview::deleteEditingOverlay()
{
    if (!m_editingOverlay)
        return;
    // The local copy keeps the overlay alive after setEditingOverlay(nullptr) clears
    // m_editingOverlay, until removeOverlay has used it.
    const std::shared_ptr<ZGOverlay> overlay = m_editingOverlay;
    setEditingOverlay(nullptr);
    ZGOverlayManager::overlayManager().removeOverlay(overlay.get());
    resetCursorRects(ZGCursorKind::Arrow);
}

void ZGPreview::deleteAllOverlays()
{
    // This is read before the selection is cleared, because afterwards it would always be false.
    const bool textSelected = editingText();
    setEditingOverlay(nullptr);
    ZGOverlayManager::overlayManager().removeAllOverlays();
    if (textSelected)
        resetCursorRects(ZGCursorKind::Arrow);
}
