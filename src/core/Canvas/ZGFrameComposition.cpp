/*
 * Places a picture in a canvas rectangle and draws one frame. ZGPlacementRect works in the
 * canvas's y-up space and snaps to whole pixels. ZGComposeFrame scales the picture once to that
 * rectangle, optionally filters it, and flips the rectangle into the painter's y-down space before
 * drawing.
 */
#include "ZGFrameComposition.h"

#include "Utility/ZGQuartzUtility.h"

#include <QPainter>
#include <cmath>

QRectF ZGPlacementRect(const QSizeF &picture, const QRectF &canvas, ZGSizeMode sizeMode)
{
    const QRectF p(0, 0, picture.width(), picture.height());
    QRectF d = p;
    switch (sizeMode) {
    case ZGSizeModeStretch:
        d = canvas;
        break;
    case ZGSizeModeFit:
        d = ZGZoomRect(p, canvas);
        break;
    case ZGSizeModeFill:
        d = ZGAspectFillRect(p, canvas);
        break;
    default:
        break;
    }
    // Flooring the origin and rounding the size up can widen the rectangle by up to a pixel per
    // axis, for example x 10.4 and width 99.2 become x 10 and width 100.
    return QRectF(std::floor(d.x()), std::floor(d.y()), std::ceil(d.width()), std::ceil(d.height()));
}

void ZGComposeFrame(QPainter &painter, qreal surfaceHeight, const QRectF &canvas, const QImage &picture,
                    ZGSizeMode sizeMode, const QColor &fillColor, const ZGFrameFilter &filter)
{
    if (picture.isNull())
        return;
    const auto toDevice = [surfaceHeight](const QRectF &upRect) {
        // Flips y: a rectangle at y 0 with height 50 on a surface 200 high lands at device y 150.
        return QRectF(upRect.x(), surfaceHeight - upRect.y() - upRect.height(), upRect.width(), upRect.height());
    };
    if (sizeMode == ZGSizeModeFit)
        painter.fillRect(toDevice(canvas), fillColor.toRgb());

    const QRectF d = ZGPlacementRect(picture.size(), canvas, sizeMode);
    // A placement narrower or shorter than one pixel draws nothing, though the fit-mode fill is
    // already painted.
    if (d.width() < 1 || d.height() < 1)
        return;
    // The placement is whole pixels, so scale once with area averaging and copy the
    // result onto the pixel grid; this looks better than sampling while drawing.
    const QSize size(int(d.width()), int(d.height()));
    QImage scaled = size == picture.size()
        ? picture
        : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (filter) {
        const QImage filtered = filter(scaled, double(size.width()) / picture.width());
        if (!filtered.isNull())
            scaled = filtered;
    }
    painter.drawImage(toDevice(d).topLeft(), scaled);
}
