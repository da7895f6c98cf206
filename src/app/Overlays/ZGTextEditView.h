#pragma once

#include "Overlays/ZGTextEditingView.h"

#include <QRectF>
#include <QTextCharFormat>
#include <QTextEdit>

class ZGText;

// The editing view of a text overlay: a text edit on the overlay's own document, so
// what the user types goes straight into the overlay. Sized in canvas units; the
// preview places, scales and turns it. Paste inserts plain text only, and typing
// posts "ZGTextChangedKey" through the overlay before each change.
class ZGTextEditView : public QTextEdit, public ZGTextEditingView
{
    Q_OBJECT

public:
    // Makes the view as a child of parent, on a box as wide as the overlay's frame,
    // with all text selected, and hands it to the overlay. rect is the rendering
    // rectangle the view may grow in.
    static ZGTextEditView *editingViewWithFrame(ZGText &text, const QRectF &rect, QWidget *parent);
    // The same for a plain parent view: placed on the frame, shown, the overlay's
    // selection mark cleared and the keyboard focus taken.
    static ZGTextEditView *beginEditingInView(ZGText &text, QWidget *parent);
    ~ZGTextEditView() override;

    [[nodiscard]] ZGText *text() const { return m_text; }

    // Sets the attributes of what is typed next, unless the overlay's typing guards
    // (locked, typing) are on.
    void setTypingFormat(const QTextCharFormat &format);
    // The text panel's way in: guards off, the attributes installed, then typing on,
    // so that the choice survives until the caret moves.
    void installTypingFormat(const QTextCharFormat &format);

    // The box follows the overlay's frame as the text grows.
    void resizeTo(QSizeF size);
    void endEditing() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    ZGTextEditView(ZGText &text, const QRectF &rect, QWidget *parent);
    // True when the key press would change the text.
    [[nodiscard]] bool changesText(QKeyEvent *event) const;
    // Tells the overlay the selection, which the text panel and the shadow read.
    void tellSelection();

    ZGText *m_text;
};
