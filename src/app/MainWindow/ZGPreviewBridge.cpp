/*
 * Forwards the ZGPreviewControl calls to one ZGPreview, held by reference. It adds only the
 * overlay steps: new texts and stickers are added to the shared overlay manager and then handed to
 * the preview as the overlay being edited.
 */
#include "ZGPreviewBridge.h"

#include "Model/ZGDataManager.h"
#include "Overlays/ZGImage.h"
#include "Overlays/ZGOverlayManager.h"
#include "Overlays/ZGText.h"
#include "Platform/ZGStrings.h"
#include "Preview/ZGPreview.h"

ZGPreviewBridge::ZGPreviewBridge(ZGPreview &preview)
    : m_preview(preview)
{
}

bool ZGPreviewBridge::isAnimating() const
{
    return m_preview.isAnimating();
}

void ZGPreviewBridge::beginAnimation()
{
    m_preview.beginAnimation();
}

void ZGPreviewBridge::stopAnimation()
{
    m_preview.stopAnimation();
}

void ZGPreviewBridge::showFrameAtIndex(qint64 index)
{
    m_preview.showFrameAtIndex(index);
}

void ZGPreviewBridge::deleteAllOverlays()
{
    // The preview's editing overlay is cleared before the list is emptied. The overlays view is
    // then asked to redraw.
    m_preview.setEditingOverlay(nullptr);
    ZGOverlayManager::overlayManager().removeAllOverlays();
    m_preview.setOverlaysViewNeedsDisplay();
}

void ZGPreviewBridge::createNewText()
{
    auto text = std::make_shared<ZGText>(ZGLocalizedString("DefaultNewText"));
    ZGOverlayManager::overlayManager().addOverlay(text);
    m_preview.setEditingOverlay(text);
}

bool ZGPreviewBridge::editingText() const
{
    return m_preview.editingText() != nullptr;
}

void ZGPreviewBridge::addStickerWithPath(const QString &path)
{
    auto sticker = std::make_shared<ZGImage>(path);
    // The sticker is fitted to the project's frame size before it joins the list.
    sticker->placeOnCanvas(ZGDataManager::dataManager().frameSize());
    ZGOverlayManager::overlayManager().addOverlay(sticker);
    m_preview.setEditingOverlay(sticker);
}

void ZGPreviewBridge::chooseNewSize(const QSizeF &size)
{
    m_preview.chooseNewSize(size);
}

void ZGPreviewBridge::setImageViewNeedsDisplay()
{
    m_preview.setImageViewNeedsDisplay();
}
