#pragma once

#include "ZGTextAttributes.h"

#include <QSizeF>

// The editing view of a text overlay as the overlay sees it. The view itself is a
// widget of the application that edits the overlay's own document directly.
class ZGTextEditingView
{
public:
    virtual ~ZGTextEditingView() = default;

    // The user's selection (a caret is a range of length 0).
    [[nodiscard]] virtual ZGTextRange selectedRange() const = 0;
    // The box follows the overlay's frame as the text grows.
    virtual void resizeTo(QSizeF size) = 0;
    // Editing is over: let go of the document, leave the parent and go away. The
    // overlay has already forgotten the view.
    virtual void endEditing() = 0;
};
