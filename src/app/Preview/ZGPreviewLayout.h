#pragma once

#include <QRectF>
#include <QSizeF>

// Where the canvas lies in the preview: the content area is the preview's bounds
// less 16 points on every side (the whole bounds when they are too small for that);
// a canvas larger than the area is scaled down to fit it, never up, and centred on it.
struct ZGPreviewLayout
{
    QRectF contentArea;
    // At most 1.
    qreal scale = 1;
    // The scaled canvas, centred on the content area; not rounded.
    QRectF renderFrame;

    static ZGPreviewLayout forBounds(const QRectF &bounds, QSizeF canvasSize);
};
