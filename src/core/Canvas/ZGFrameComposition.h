#pragma once

#include "Model/ZGProjectModes.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <functional>

class QPainter;

// A colour effect: answers the image run through the effect. scale is the output
// size over the picture's own size, for effects whose radius is in pixels.
using ZGFrameFilter = std::function<QImage(const QImage &image, double scale)>;

// Where a picture of the given size lands in the canvas rectangle, in the canvas's
// y-up space: fill covers the canvas, fit is the largest rectangle of the picture's
// proportions inside it, stretch is the canvas itself, any other mode the picture's
// own size at the origin. The near edges are floored and the size rounded up, so the
// picture always covers whole pixels.
QRectF ZGPlacementRect(const QSizeF &picture, const QRectF &canvas, ZGSizeMode sizeMode);

// Composes one frame: in fit mode the canvas is first painted with the fill colour,
// then the picture, through the effect when one is given, is drawn into its placement
// rectangle. The painter's device is y-down; surfaceHeight is the height of the y-up
// space the canvas rectangle is given in. The preview and the GIF writer both draw
// frames through this function, so a frame looks the same in both.
void ZGComposeFrame(QPainter &painter, qreal surfaceHeight, const QRectF &canvas, const QImage &picture,
                    ZGSizeMode sizeMode, const QColor &fillColor, const ZGFrameFilter &filter);
