#pragma once

#include <QList>
#include <QUrl>

// What the preview tells its owner, the main window.
class ZGPreviewDelegate
{
public:
    virtual ~ZGPreviewDelegate() = default;

    // Playback was stopped.
    virtual void previewDidStopAnimation() = 0;
    // Picture files were dropped on the preview, in the order given.
    virtual void previewDragAndDropWithURLs(const QList<QUrl> &urls) = 0;
    // A movie file was dropped on the preview.
    virtual void previewDragMovieWithURL(const QUrl &url) = 0;
    // The user selected another overlay with the pointer.
    virtual void previewTextSelectionChanged() = 0;
    // Playback moved to the frame of this index; it may lie outside the project
    // (an empty project steps between 0 and -1).
    virtual void previewShowFrameAtIndex(qint64 index) = 0;
};
