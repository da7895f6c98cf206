/*
 * Insets the bounds into the content area, scales a canvas that overflows it down by the smaller
 * of the two ratios, and centres it: a 736 by 268 canvas in a 368 by 268 area gets scale 0.5 and
 * size 368 by 134, and sits 67 below the area's top.
 */
#include "ZGPreviewLayout.h"

#include "Utility/ZGQuartzUtility.h"

#include <algorithm>

ZGPreviewLayout ZGPreviewLayout::forBounds(const QRectF &bounds, QSizeF canvasSize)
{
    ZGPreviewLayout layout;
    layout.contentArea = ZGInsetRect(bounds, 32, 32);
    const QSizeF area = layout.contentArea.size();
    const qreal w = canvasSize.width();
    const qreal h = canvasSize.height();
    if (w > area.width() || h > area.height())
        layout.scale = std::min(area.width() / w, area.height() / h);
    const QSizeF size(w * layout.scale, h * layout.scale);
    const QPointF origin = layout.contentArea.topLeft()
        + QPointF(area.width() / 2 - size.width() / 2, area.height() / 2 - size.height() / 2);
    layout.renderFrame = QRectF(origin, size);
    return layout;
}
