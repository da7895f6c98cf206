#pragma once

#include "MainWindow/ZGPreviewControl.h"

class ZGPreview;

// Lets the main window drive its preview: playing, the frame shown and the canvas
// size go straight to the preview; new texts and stickers are put on top of the
// overlay list and selected there.
class ZGPreviewBridge : public ZGPreviewControl
{
public:
    explicit ZGPreviewBridge(ZGPreview &preview);

    bool isAnimating() const override;
    void beginAnimation() override;
    void stopAnimation() override;
    void showFrameAtIndex(qint64 index) override;
    void deleteAllOverlays() override;
    void createNewText() override;
    bool editingText() const override;
    void addStickerWithPath(const QString &path) override;
    void chooseNewSize(const QSizeF &size) override;
    void setImageViewNeedsDisplay() override;

private:
    ZGPreview &m_preview;
};
