/*
 * Builds and measures the overlay's text documents: margin-free, using design metrics, wrapping
 * anywhere, and filled with one uniformly styled run. ZGAutoFitText steps the bold default font
 * one point at a time until the widest line lies between 80% and 100% of the canvas width. The
 * measuring, ink-bounds and painting helpers each lay out at a given width before reading or
 * drawing.
 */
#include "ZGTextLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>

namespace {

enum class FitDirection { None, Growing, Shrinking };

// Rounds to single precision. Kept out of line: GCC 12's block vectorizer drops the
// rounding when two such conversions stand side by side.
[[gnu::noinline]] double singlePrecision(double value)
{
    return float(value);
}

// Relayout only when the width changes: setting the same width lays out again.
void layOutAtWidth(QTextDocument &document, qreal width)
{
    if (document.textWidth() != width)
        document.setTextWidth(width);
}

} // namespace

std::unique_ptr<QTextDocument> ZGMakeTextDocument()
{
    auto document = std::make_unique<QTextDocument>();
    // With no margin, the document's origin is the frame's top-left and measured sizes match the
    // frame.
    document->setDocumentMargin(0);
    // Design metrics lay out with unhinted font metrics, so sizes scale proportionally with the
    // point size.
    document->setUseDesignMetrics(true);
    QTextOption option = document->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document->setDefaultTextOption(option);
    document->setDefaultFont(ZGTextDefaultFont(ZGTextFitStartSize));
    return document;
}

void ZGSetStyledText(QTextDocument &document, const QString &text, const QFont &font, const ZGTextStyle &style)
{
    QTextCharFormat format;
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
    ZGSetTextStyle(format, style);

    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    // The block character format is set before and after inserting, so every paragraph separator,
    // including those created by newlines, carries the same font and style, and even an empty text
    // keeps the format.
    cursor.setBlockCharFormat(format);
    cursor.setCharFormat(format);
    cursor.insertText(text, format);
    cursor.select(QTextCursor::Document);
    cursor.setBlockCharFormat(format);
    cursor.endEditBlock();
}

QSizeF ZGTextUsedSize(QTextDocument &document, qreal width)
{
    // An empty document measures as 0 × 0 without touching the layout.
    if (document.isEmpty())
        return {0, 0};
    layOutAtWidth(document, width);
    // Asking for the size finishes the layout, which is otherwise done lazily.
    const qreal height = document.documentLayout()->documentSize().height();
    qreal widest = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        // naturalTextWidth gives the width of the text on the line, not the full line width.
        for (int i = 0; layout && i < layout->lineCount(); ++i)
            widest = std::max(widest, layout->lineAt(i).naturalTextWidth());
    }
    return {widest, height};
}

ZGTextFit ZGAutoFitText(QTextDocument &document, const QString &text, QSizeF canvasSize)
{
    ZGTextFit fit;
    const qreal canvasWidth = canvasSize.width();
    // The fit target is the widest line lying between 80% and 100% of the canvas width.
    const qreal limit = 0.8 * canvasWidth;
    const ZGTextStyle style;
    if (text.isEmpty()) {
        ZGSetStyledText(document, text, ZGTextDefaultFont(fit.pointSize), style);
        return fit;
    }
    FitDirection direction = FitDirection::None;
    // The direction locks after the first step, so the loop never turns back. For example, text
    // too wide at the start size loses one point per pass until it is narrower than the canvas or
    // reaches 1 point.
    for (;;) {
        ZGSetStyledText(document, text, ZGTextDefaultFont(fit.pointSize), style);
        fit.usedSize = ZGTextUsedSize(document, ZGTextContainerHeight);
        const qreal width = fit.usedSize.width();
        // This is checked after measuring, so usedSize always matches the final point size.
        if (fit.pointSize <= 1)
            break;
        if (width >= canvasWidth && direction != FitDirection::Growing) {
            fit.pointSize -= 1;
            direction = FitDirection::Shrinking;
        } else if (width <= limit && direction != FitDirection::Shrinking
                   && fit.pointSize < ZGTextFitMaximumSize) {
            fit.pointSize += 1;
            direction = FitDirection::Growing;
        } else {
            break;
        }
    }
    return fit;
}

QPointF ZGTextKeptCornerCentre(const QRectF &frame, const QRectF &oldRect)
{
    // For example, with an old rect of 200 × 100, dx = -100 and dy = -50, so a new frame at (50,
    // 40) gives a centre of (150, 90).
    const double dx = singlePrecision(oldRect.x() - oldRect.center().x());
    const double dy = singlePrecision(oldRect.y() - oldRect.center().y());
    return {frame.x() - dx, frame.y() - dy};
}

QRectF ZGTextInkBounds(QTextDocument &document, QSizeF box)
{
    const QSizeF used = ZGTextUsedSize(document, box.width());
    qreal largest = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            const qreal size = format.fontPointSize();
            largest = std::max(largest, size > 0 ? size : format.font().pointSizeF());
        }
    }
    // An outline is at most as wide as the point size, half of it outside the glyph.
    const qreal margin = largest + 2;
    // Taking the larger of box and used size keeps text that overflows the box inside the bounds.
    return QRectF(0, 0, std::max(box.width(), used.width()), std::max(box.height(), used.height()))
        .adjusted(-margin, -margin, margin, margin);
}

void ZGPaintTextDocument(QTextDocument &document, QPainter &painter, qreal width)
{
    if (document.isEmpty())
        return;
    layOutAtWidth(document, width);
    // A default paint context draws the document's own formats with no cursor or selection.
    QAbstractTextDocumentLayout::PaintContext context;
    document.documentLayout()->draw(&painter, context);
}
