#pragma once

#include "ZGTextAttributes.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>

class QPainter;
class QTextDocument;

// Height of the layout box: taller than any text, so the height never cuts lines.
inline constexpr qreal ZGTextContainerHeight = 10'000'000;
// New texts start fitting at this size and never grow past the largest size the
// text panel accepts.
inline constexpr qreal ZGTextFitStartSize = 20;
inline constexpr qreal ZGTextFitMaximumSize = 1000;

// A document laid out the way overlays need it: no margin, design metrics (so a
// scaled drawing matches a scaled picture of it), words wrapped at the box's width
// and overlong words broken.
std::unique_ptr<QTextDocument> ZGMakeTextDocument();

// Replaces the whole text with text in font and style; an empty text keeps them for
// what is typed next.
void ZGSetStyledText(QTextDocument &document, const QString &text, const QFont &font, const ZGTextStyle &style);

// Lays the document out at width and answers the size its lines use: the widest
// line by the height of all lines. An empty text is not laid out and uses nothing.
QSizeF ZGTextUsedSize(QTextDocument &document, qreal width);

struct ZGTextFit
{
    qreal pointSize = ZGTextFitStartSize;
    QSizeF usedSize{0, 0};
};

// Sizes text in the default font and style to the canvas width: from 20 points it
// grows a point at a time while its width is at most 80 % of the canvas width, or
// shrinks while it is at least the canvas width, stopping at the first size past
// that bound, at 1 point or at the largest size. The document keeps the text at the
// answered size. An empty text is not fitted.
ZGTextFit ZGAutoFitText(QTextDocument &document, const QString &text, QSizeF canvasSize);

// The centre the old rectangle would have with its origin moved to frame's origin:
// turning the grown frame about it keeps the origin corner in place on screen.
QPointF ZGTextKeptCornerCentre(const QRectF &frame, const QRectF &oldRect);

// Where painting the document laid out at box's width, its top-left at (0, 0), can
// leave ink: the box, grown to the lines' height, and around it room for outlines and
// glyphs that reach past their lines.
QRectF ZGTextInkBounds(QTextDocument &document, QSizeF box);

// Paints the document laid out at width with its top-left corner at (0, 0).
void ZGPaintTextDocument(QTextDocument &document, QPainter &painter, qreal width);
