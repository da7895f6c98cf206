/*
 * Draws one frame's overlay layer for the GIF writer, clearing the whole canvas first so nothing
 * from the previous frame remains.
 */
#include "ZGOverlayRendering.h"

#include "Utility/ZGBitmapContext.h"

void ZGDrawOverlaysForFrame(ZGBitmapContext &layer, const QList<std::shared_ptr<ZGOverlay>> &overlays,
                            qint64 frameIndex, QSizeF canvasSize)
{
    layer.clearRect(QRectF(QPointF(0, 0), canvasSize));
    for (qsizetype i = overlays.size() - 1; i >= 0; --i) {
        const std::shared_ptr<ZGOverlay> &overlay = overlays.at(i);
        if (overlay && overlay->shouldShowInFrameAtIndex(frameIndex))
            overlay->drawInContext(layer);
    }
}
