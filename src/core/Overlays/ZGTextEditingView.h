#pragma once


// The editing view of a text overlay as the overlay sees it. The view itself is a
// widget of the application that edits the overlay's own document directly; it
// tells the overlay its selection and follows the overlay's frame by itself.
class ZGTextEditingView
{
public:
    virtual ~ZGTextEditingView() = default;

    // Editing is over: let go of the document, leave the parent and go away. The
    // overlay has already forgotten the view.
    virtual void endEditing() = 0;
};
