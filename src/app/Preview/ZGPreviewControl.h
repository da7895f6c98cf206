#pragma once

#include <QSizeF>
#include <QString>
#include <QtGlobal>
#include <limits>

// What the main window asks of its preview: playing, the frame shown and the
// overlay edits started from the window's actions. The preview implements it.
class ZGPreviewControl
{
public:
    // The frame index that shows no frame.
    static constexpr qint64 kNoFrame = std::numeric_limits<qint64>::max();

    virtual ~ZGPreviewControl() = default;

    virtual bool isAnimating() const = 0;
    virtual void beginAnimation() = 0;
    virtual void stopAnimation() = 0;
    virtual void showFrameAtIndex(qint64 index) = 0;
    virtual void deleteAllOverlays() = 0;
    virtual void createNewText() = 0;
    // True while a text overlay is selected (being edited or about to be).
    virtual bool editingText() const = 0;
    virtual void addStickerWithPath(const QString &path) = 0;
    // The canvas becomes this size; overlays keep their places relative to it.
    virtual void chooseNewSize(const QSizeF &size) = 0;
    // The frame is composed and drawn again (fill mode or colour changed).
    virtual void setImageViewNeedsDisplay() = 0;
};
