/*
 * Opens an in-place editor on a ZGText overlay's own document and keeps the overlay informed while
 * it is used. editingViewWithFrame builds the view, hands it to the overlay with beginEditing and
 * reports the selection; beginEditingInView also places, shows and focuses it. Every caret or
 * selection move is sent to setSelectedRange, every key, input-method or paste edit first calls
 * shouldChangeText, and a textDidProcessEditing notification for the same overlay resizes the box.
 * endEditing detaches the view: m_text is cleared so no later call reaches the overlay, a fresh
 * document replaces the overlay's, and the widget is deleted later.
 */
#include "ZGTextEditView.h"

#include "Overlays/ZGText.h"
#include "Platform/ZGNotificationCenter.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextDocument>
#include <QtMath>

ZGTextEditView *ZGTextEditView::editingViewWithFrame(ZGText &text, const QRectF &rect, QWidget *parent)
{
    // Owned by parent, like every child widget.
    auto *view = new ZGTextEditView(text, rect, parent);
    text.beginEditing(view);
    // The constructor's selectAll already reported the whole range; it is sent again now that the
    // overlay has its editing view.
    view->tellSelection();
    return view;
}

ZGTextEditView *ZGTextEditView::beginEditingInView(ZGText &text, QWidget *parent)
{
    // The rectangle only bounds how tall the box may start, through the constructor's maximum
    // height.
    ZGTextEditView *view = editingViewWithFrame(text, parent ? QRectF(parent->rect()) : QRectF(), parent);
    // Sized by the frame's width rounded up, so that lines break as in the overlay.
    view->move(text.frame().topLeft().toPoint());
    view->show();
    text.setSelected(false);
    view->setFocus(Qt::OtherFocusReason);
    return view;
}

ZGTextEditView::ZGTextEditView(ZGText &text, const QRectF &rect, QWidget *parent)
    : QTextEdit(parent), m_text(&text)
{
    const QRectF frame = text.frame();
    // Rounded up and never negative: a frame 120.3 wide gives 121.
    const int width = qCeil(std::max<qreal>(frame.width(), 0));
    setDocument(&text.textStorage());
    // Undo and redo work on the overlay's document for as long as this view edits it.
    text.textStorage().setUndoRedoEnabled(true);
    setFrameStyle(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    // No background: the preview's frame shows through.
    QPalette clear = palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    setPalette(clear);
    viewport()->setAutoFillBackground(false);
    setMinimumSize(width, 0);
    setMaximumWidth(width);
    // The box may not start below the rendering rectangle: a rectangle 600 tall and a frame at y
    // 150.5 give qCeil(449.5), that is 450; the result never falls below 0.
    setMaximumHeight(qMax(0, qCeil(rect.height() - frame.y())));
    resize(width, qCeil(std::max<qreal>(frame.height(), 0)));
    connect(this, &QTextEdit::cursorPositionChanged, this, &ZGTextEditView::tellSelection);
    connect(this, &QTextEdit::selectionChanged, this, &ZGTextEditView::tellSelection);
    // The notification covers every text overlay, so only one for this view's overlay resizes it.
    connect(&ZGNotificationCenter::defaultCenter(), &ZGNotificationCenter::textDidProcessEditing, this,
            [this](ZGText *grown) {
                if (grown && grown == m_text)
                    resizeTo(grown->frame().size());
            });
    selectAll();
}

ZGTextEditView::~ZGTextEditView()
{
    // After endEditing m_text is null, so only a view destroyed while still editing tells the
    // overlay.
    if (m_text)
        m_text->editingViewDestroyed(this);
}

void ZGTextEditView::setTypingFormat(const QTextCharFormat &format)
{
    if (m_text && m_text->acceptsTypingFormat())
        setCurrentCharFormat(format);
}

void ZGTextEditView::installTypingFormat(const QTextCharFormat &format)
{
    if (!m_text)
        return;
    m_text->setTyping(false);
    m_text->setLocked(false);
    setTypingFormat(format);
    m_text->setTyping(true);
}

void ZGTextEditView::tellSelection()
{
    if (!m_text)
        return;
    const QTextCursor cursor = textCursor();
    // Sent as start and length: a selection from 3 to 7 gives {3, 4}, and a bare caret gives
    // length 0.
    m_text->setSelectedRange({cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()});
}

void ZGTextEditView::resizeTo(QSizeF size)
{
    // The box may grow past the height it was first given.
    setMaximumHeight(QWIDGETSIZE_MAX);
    // Both sides are rounded up and clamped at 0, as in the constructor.
    resize(qCeil(std::max<qreal>(size.width(), 0)), qCeil(std::max<qreal>(size.height(), 0)));
    viewport()->update();
}

void ZGTextEditView::endEditing()
{
    // The overlay keeps its document: the view goes on with an empty one of its own.
    m_text = nullptr;
    // The view stops showing the overlay's document, so later changes to the view cannot reach it.
    setDocument(new QTextDocument(this));
    hide();
    setParent(nullptr);
    // Hidden and unparented at once; destruction waits for the event loop, so code still running
    // in this view is not cut off.
    deleteLater();
}

bool ZGTextEditView::changesText(QKeyEvent *event) const
{
    if (isReadOnly())
        return false;
    // Shortcuts come first, since some, such as paste, carry no printable text.
    if (event == QKeySequence::Cut || event == QKeySequence::Paste || event == QKeySequence::Undo
        || event == QKeySequence::Redo || event == QKeySequence::Delete || event == QKeySequence::Backspace
        || event == QKeySequence::DeleteStartOfWord || event == QKeySequence::DeleteEndOfWord
        || event == QKeySequence::DeleteEndOfLine || event == QKeySequence::DeleteCompleteLine)
        return true;
    // Keys that edit but yield no printable character.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return true;
    default:
        break;
    }
    const QString typed = event->text();
    // A printable first character counts, such as "a"; arrow keys give empty text and so never
    // post a change.
    return !typed.isEmpty() && typed.front().isPrint();
}

void ZGTextEditView::keyPressEvent(QKeyEvent *event)
{
    // Posted before the base handler, so the overlay sees the text still unchanged.
    if (m_text && changesText(event))
        m_text->shouldChangeText();
    QTextEdit::keyPressEvent(event);
}

void ZGTextEditView::inputMethodEvent(QInputMethodEvent *event)
{
    // A composition that only updates its preedit neither commits nor replaces anything and posts
    // nothing.
    if (m_text && !isReadOnly() && (!event->commitString().isEmpty() || event->replacementLength() > 0))
        m_text->shouldChangeText();
    QTextEdit::inputMethodEvent(event);
}

void ZGTextEditView::mousePressEvent(QMouseEvent *event)
{
    QTextEdit::mousePressEvent(event);
    // Focus is taken after the base handler, so a click into the box makes it the keyboard target.
    setFocus(Qt::MouseFocusReason);
}

bool ZGTextEditView::canInsertFromMimeData(const QMimeData *source) const
{
    // Any data with a text part is accepted; data without one, such as a bare image, is refused.
    return source->hasText();
}

void ZGTextEditView::insertFromMimeData(const QMimeData *source)
{
    // Styled text never comes in: only its characters, in the typing attributes.
    if (!source->hasText())
        return;
    if (m_text)
        m_text->shouldChangeText();
    // insertPlainText uses the current character format, so pasted characters take the typing
    // attributes.
    insertPlainText(source->text());
}
