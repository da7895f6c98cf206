/*
 * Implements the text overlay. The constructor fits the text to the canvas and centres the frame.
 * Each document change marks the overlay changed and queues one deferred height update, which
 * grows the frame and recomputes its rotation centre. Editing attaches a view the overlay does not
 * own; the view's reported selection supplies the shadow's reference point size. Drawing lays the
 * document out at the frame's width, either in frame space or in a scaled preview, and adds a
 * shadow only when no view is attached.
 */
#include "ZGText.h"

#include "Model/ZGDataManager.h"
#include "Platform/ZGNotificationCenter.h"
#include "Utility/ZGBitmapContext.h"
#include "ZGTextEditingView.h"
#include "ZGTextLayout.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <cmath>

namespace {

// A frame that cannot be laid out or drawn in: not a number, or without area.
bool isDrawable(const QRectF &rect)
{
    // NaN fails every comparison, so a NaN size is already rejected by > 0; the isfinite checks
    // also exclude infinite sizes.
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && rect.width() > 0 && rect.height() > 0
           && std::isfinite(rect.width()) && std::isfinite(rect.height());
}

bool isDrawableScale(QSizeF scale)
{
    return scale.width() > 0 && scale.height() > 0 && std::isfinite(scale.width()) && std::isfinite(scale.height());
}

} // namespace

ZGText::ZGText(const QString &string)
    : ZGText(string, ZGDataManager::dataManager().frameSize())
{
}

ZGText::ZGText(const QString &string, QSizeF canvasSize)
    : m_document(ZGMakeTextDocument())
{
    const ZGTextFit fit = ZGAutoFitText(*m_document, string, canvasSize);
    const QSizeF used = fit.usedSize;
    // For example, a canvas 1920 wide with text using 1200 puts x at (1920 − 1200) / 2 = 360.
    setFrame(QRectF((canvasSize.width() - used.width()) / 2, (canvasSize.height() - used.height()) / 2,
                    used.width(), used.height()));
    // The document is the connection's context, so the connection ends with the document this
    // overlay owns.
    QObject::connect(m_document.get(), &QTextDocument::contentsChanged, m_document.get(),
                     [this] {
                         didChange();
                         scheduleHeightUpdate();
                     });
}

ZGText::~ZGText()
{
    // An attached view is told to let go before the member document it edits is destroyed.
    finalizeEditing();
}

QString ZGText::string() const
{
    return m_document->toPlainText();
}

ZGTextRange ZGText::selectedRange() const
{
    // characterCount includes the final paragraph separator, so subtracting 1 gives the visible
    // length; "Hi" has a count of 3 and a length of 2.
    const qint64 length = m_document->characterCount() - 1;
    // Without a view, or before the view reports a selection, the whole text is the range.
    ZGTextRange range = m_textView && m_selectedRange ? *m_selectedRange : ZGTextRange{0, length};
    // A caret at the end of "Hi" (location 2) moves back to 1, so that a format can be read from a
    // real character.
    if (length <= 0)
        range.location = ZGTextRange::kNotFound;
    else if (range.location >= length)
        range.location = length - 1;
    return range;
}

qreal ZGText::pointSizeAtSelection() const
{
    const qint64 location = selectedRange().location;
    if (location == ZGTextRange::kNotFound)
        return 0;
    const QTextCharFormat format = ZGTextFormatAt(*m_document, location);
    const qreal size = format.fontPointSize();
    // A format with no explicit point size falls back to its font's size.
    return size > 0 ? size : format.font().pointSizeF();
}

QSizeF ZGText::naturalSize() const
{
    // A non-positive or non-finite frame width is treated as 0 for layout.
    const qreal width = frame().width() > 0 && std::isfinite(frame().width()) ? frame().width() : 0;
    const QSizeF used = ZGTextUsedSize(*m_document, width);
    // The reported width is clamped to the frame's width even when a line measures wider.
    return {std::min(used.width(), width), used.height()};
}

void ZGText::setHeightToMatchContents()
{
    const QRectF oldRect = frame();
    const qreal naturalHeight = naturalSize().height();
    if (naturalHeight > oldRect.height()) {
        QRectF grown = oldRect;
        grown.setHeight(naturalHeight);
        setFrame(grown);
    }
    // This runs even when the frame did not grow, so the rotation centre is refreshed on every
    // update.
    updateAxisWithOldRect(oldRect);
    emit ZGNotificationCenter::defaultCenter().textDidProcessEditing(this);
}

void ZGText::updateAxisWithOldRect(const QRectF &oldRect)
{
    updateRotateCenter(ZGTextKeptCornerCentre(frame(), oldRect));
}

void ZGText::scheduleHeightUpdate()
{
    // Never within the edit itself: the document is still being changed.
    if (std::exchange(m_heightUpdatePending, true))
        return;
    // With the document as the timer's context, the call is dropped if the document is destroyed
    // before it fires.
    QTimer::singleShot(0, m_document.get(), [this] {
        m_heightUpdatePending = false;
        setHeightToMatchContents();
    });
}

void ZGText::beginEditing(ZGTextEditingView *view)
{
    // Re-attaching the same view keeps its selection and typing guards.
    if (m_textView == view)
        return;
    // Any earlier view is ended first, so at most one view edits the document.
    finalizeEditing();
    m_textView = view;
    m_selectedRange.reset();
    m_locked = false;
    m_typing = false;
}

void ZGText::finalizeEditing()
{
    m_selectedRange.reset();
    // The pointer is cleared before endEditing runs, so a view that reports back through
    // editingViewDestroyed finds nothing left to clear.
    if (ZGTextEditingView *view = std::exchange(m_textView, nullptr))
        view->endEditing();
    setSelected(false);
}

void ZGText::editingViewDestroyed(ZGTextEditingView *view)
{
    // This only forgets the pointer; unlike finalizeEditing, it makes no call into the departing
    // view.
    if (m_textView == view)
        m_textView = nullptr;
}

bool ZGText::shouldChangeText()
{
    emit ZGNotificationCenter::defaultCenter().textChanged(this);
    return true;
}

bool ZGText::containsPoint(QPointF point) const
{
    const QRectF rect = frame();
    return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top()
           && point.y() < rect.bottom();
}

QTextDocumentFragment ZGText::undoContents() const
{
    return QTextDocumentFragment(m_document.get());
}

void ZGText::setUndoContents(const QTextDocumentFragment &contents)
{
    ZGNotificationCenter &center = ZGNotificationCenter::defaultCenter();
    emit center.textUndoContentsWillChange(this);
    QTextCursor cursor(m_document.get());
    // One edit block makes the whole replacement a single undo step of the document.
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.insertFragment(contents);
    cursor.endEditBlock();
    emit center.textUndoContentsDidChange(this);
}

void ZGText::setUndoContents(const QString &contents)
{
    ZGNotificationCenter &center = ZGNotificationCenter::defaultCenter();
    emit center.textUndoContentsWillChange(this);
    // The format is read before the text is replaced. On an empty document, location 0 is the
    // paragraph separator, so a format is still found.
    const QTextCharFormat format = ZGTextFormatAt(*m_document, 0);
    ZGSetStyledText(*m_document, contents, format.font(), ZGTextStyleOf(format));
    emit center.textUndoContentsDidChange(this);
}

bool ZGText::shadowApplies() const
{
    return isShadowEnabled() && shadow() && !isEditing();
}

void ZGText::drawText(ZGBitmapContext &context, bool withShadow)
{
    if (m_document->isEmpty())
        return;
    const qreal width = frame().width();
    const auto paint = [&](QPainter &painter) { ZGPaintTextDocument(*m_document, painter, width); };
    // The shadow layer only needs to hold the text.
    context.drawWithShadow(ZGTextInkBounds(*m_document, frame().size()), paint);
    if (!withShadow)
        return;
    // Painted again over every shadow, so that no glyph's shadow falls on a
    // neighbouring glyph or on the outline.
    context.clearShadow();
    context.drawWithShadow(paint);
}

void ZGText::drawInContext(ZGBitmapContext &context)
{
    const QRectF rect = frame();
    if (!isDrawable(rect))
        return;
    context.save();
    const bool withShadow = shadowApplies();
    // An empty text has no selected location to take a point size from, so no shadow is set up.
    if (withShadow && selectedRange().location != ZGTextRange::kNotFound)
        applyShadow(context, float(pointSizeAtSelection()), shadow()->blur());
    // Rotation about the frame's centre is applied before translating to the origin, so drawText's
    // (0, 0) lands on the frame's top-left inside the rotated space.
    rotateAbout(context, rect.center());
    context.setAlpha(drawingOpacity());
    context.translate(rect.x(), rect.y());
    drawText(context, withShadow);
    context.restore();
}

void ZGText::drawInContext(ZGBitmapContext &context, QSizeF scale)
{
    const QRectF rect = frame();
    if (!isDrawable(rect) || !isDrawableScale(scale))
        return;
    // The preview frame is recomputed for this scale first; the tracker is set to the same preview
    // frame after drawing.
    updatePreviewFrameWithScale(scale);
    const QRectF preview = previewFrame();
    context.save();
    // An editable text being edited shows only two strokes, the inner one inset by one unit on
    // each side.
    if (isEditing() && isEditable()) {
        rotateAbout(context, preview.center());
        context.setStrokeColor(QColor(204, 204, 204));
        context.strokeRect(preview);
        context.setStrokeColor(QColor(85, 85, 85));
        context.strokeRect(preview.adjusted(1, 1, -1, -1));
    } else {
        const bool withShadow = shadowApplies();
        if (withShadow && selectedRange().location != ZGTextRange::kNotFound)
            applyShadow(context, float(pointSizeAtSelection() * scale.width()), shadow()->blur() * scale.width());
        context.translate(preview.x(), preview.y());
        context.setAlpha(drawingOpacity());
        // Translation comes first here, so the rotation is about the preview's local centre;
        // scaling then maps document units into preview units.
        rotateAbout(context, QPointF(preview.width() / 2, preview.height() / 2));
        context.scale(scale.width(), scale.height());
        drawText(context, withShadow);
    }
    context.restore();
    tracker().setFrame(preview);
}

void ZGText::drawTrackerInContext(ZGBitmapContext &context)
{
    // The tracker is drawn only for a selected, editable text that is not being edited.
    if (!isEditing() && isEditable() && isSelected())
        drawRotatedTracker(context);
}
