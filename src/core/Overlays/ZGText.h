#pragma once

#include "ZGOverlay.h"
#include "ZGTextAttributes.h"

#include <QSizeF>
#include <QString>
#include <QTextDocumentFragment>
#include <memory>
#include <optional>

class QTextDocument;
class ZGTextEditingView;

// An overlay of styled text. Its document holds the characters and their attributes
// (font, fill, outline, alignment, per run); it is laid out at the frame's width.
// The frame's height follows the text as it grows and never shrinks. While an
// editing view is attached the overlay draws only a box and the view shows the text.
class ZGText : public ZGOverlay
{
public:
    // The text in Helvetica bold, white with a black outline, at the size that fits
    // the project's canvas, centred on it.
    explicit ZGText(const QString &string);
    // The same for a given canvas size.
    ZGText(const QString &string, QSizeF canvasSize);
    ~ZGText() override;

    [[nodiscard]] ZGOverlayKind kind() const override { return ZGOverlayKind::Text; }

    // The attributed text. Every change of it brings the height up to the contents on
    // the next turn of the event loop, then posts "ZGTextDidProcessEditing".
    [[nodiscard]] QTextDocument &textStorage() const { return *m_document; }
    [[nodiscard]] QString string() const;
    [[nodiscard]] bool isEditable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }

    // The whole text, or while edited the selection the editing view last told, with
    // its location moved onto an existing character (the last one for a caret at the
    // end); for an empty text the location is ZGTextRange::kNotFound.
    [[nodiscard]] ZGTextRange selectedRange() const;
    // The editing view tells its selection (a caret is a range of length 0).
    void setSelectedRange(ZGTextRange range) { m_selectedRange = range; }
    // The point size at the selected location: the shadow's reference length. 0 for
    // an empty text.
    [[nodiscard]] qreal pointSizeAtSelection() const;

    // The size the text uses laid out at the frame's width; the width is at most the
    // frame's width.
    [[nodiscard]] QSizeF naturalSize() const;
    // Raises the frame's height to the natural height (never lowers it), keeps the
    // origin corner in place on screen and posts "ZGTextDidProcessEditing" (the
    // editing view follows the frame on it).
    void setHeightToMatchContents();
    // Moves the frame so that, turned about its new centre, its origin corner stays
    // where it was with oldRect.
    void updateAxisWithOldRect(const QRectF &oldRect);

    // Editing: the view (not owned) edits this document until finalizeEditing. Its
    // typing guards start off.
    void beginEditing(ZGTextEditingView *view);
    // Lets go of the editing view, if any, and clears the selection mark.
    void finalizeEditing();
    [[nodiscard]] bool isEditing() const { return m_textView != nullptr; }
    [[nodiscard]] ZGTextEditingView *textView() const { return m_textView; }
    // A view that goes away on its own tells the overlay so.
    void editingViewDestroyed(ZGTextEditingView *view);

    // Typing guards of the editing view: while either is on, requests to change the
    // typing attributes are ignored (the text panel's choice survives until the caret
    // moves; the text system cannot overwrite it while the panel fills its controls).
    [[nodiscard]] bool isLocked() const { return m_locked; }
    void setLocked(bool locked) { m_locked = locked; }
    [[nodiscard]] bool isTyping() const { return m_typing; }
    void setTyping(bool typing) { m_typing = typing; }
    [[nodiscard]] bool acceptsTypingFormat() const { return !m_locked && !m_typing; }
    // The editing view asks before each change the user types: always allowed, after
    // posting "ZGTextChangedKey".
    bool shouldChangeText();

    // Ignores rotation; left and top edges belong to the frame, right and bottom do not.
    [[nodiscard]] bool containsPoint(QPointF point) const override;

    // A copy of the attributed text, and replacing the whole text with an attributed
    // or plain one (a plain one takes the attributes of the first character). Each
    // replacement is bracketed by the "ZGTextUndoContentsKey" change notices.
    [[nodiscard]] QTextDocumentFragment undoContents() const;
    void setUndoContents(const QTextDocumentFragment &contents);
    void setUndoContents(const QString &contents);

    using ZGOverlay::drawInContext;
    void drawInContext(ZGBitmapContext &context) override;
    void drawInContext(ZGBitmapContext &context, QSizeF scale) override;
    void drawTrackerInContext(ZGBitmapContext &context) override;

private:
    [[nodiscard]] bool shadowApplies() const;
    // Draws the text laid out at the frame's width with its top-left at (0, 0) of the
    // current space, with the surface's shadow, then once more over all shadows.
    void drawText(ZGBitmapContext &context, bool withShadow);
    void scheduleHeightUpdate();

    std::unique_ptr<QTextDocument> m_document;
    ZGTextEditingView *m_textView = nullptr;
    std::optional<ZGTextRange> m_selectedRange;
    bool m_editable = true;
    bool m_locked = false;
    bool m_typing = false;
    bool m_heightUpdatePending = false;
};
