/*
 * Keeps each run's fill, outline colour and outline width as custom format properties beside the
 * brush and pen that Qt paints with, and rebuilds that brush and pen whenever a style or a font
 * changes. Range edits split the range into the document's fragments and change each fragment's
 * own format inside one edit block. Because each run keeps its own point size, each outline gets a
 * width relative to that size.
 */
#include "ZGTextAttributes.h"

#include <QPen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// Kept beside the painted brush and pen: the fill survives an outline-only stroke,
// and the width stays a percentage when the point size changes.
constexpr int kFillColorProperty = QTextFormat::UserProperty + 1;
constexpr int kStrokeColorProperty = QTextFormat::UserProperty + 2;
constexpr int kStrokeWidthProperty = QTextFormat::UserProperty + 3;
// A wider outline only buries the glyphs, and stroking with a huge pen takes seconds.
constexpr qreal kLargestStrokePercent = 100;

qreal pointSizeOf(const QTextCharFormat &format)
{
    // A font sized in pixels reports a point size of -1, which the callers clamp.
    const qreal size = format.fontPointSize();
    return size > 0 ? size : format.font().pointSizeF();
}

struct Run
{
    // Half-open: the run covers document positions start up to, but not including, end.
    int start;
    int end;
    QTextCharFormat format;
};

// The character runs of [range), cut to the document.
std::vector<Run> runsIn(const QTextDocument &document, ZGTextRange range)
{
    std::vector<Run> runs;
    const qint64 length = document.characterCount() - 1;
    if (range.location < 0 || range.location >= length || range.length <= 0)
        return runs;
    const int start = int(range.location);
    // The inner min keeps the sum from overflowing for huge lengths. For example, with length 5
    // and range {3, 10}, end is min(5, 3 + 5) = 5.
    const int end = int(std::min(length, range.location + std::min(range.length, length)));
    for (QTextBlock block = document.findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Each fragment is intersected with [start, end), so runs at the range's edges are
            // clipped to it.
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            if (from < to)
                runs.push_back({from, to, fragment.charFormat()});
        }
    }
    return runs;
}

void changeRuns(QTextDocument &document, ZGTextRange range, const std::function<void(QTextCharFormat &)> &change)
{
    // All runs are collected before anything changes, because setting a format can merge or split
    // fragments.
    const std::vector<Run> runs = runsIn(document, range);
    if (runs.empty())
        return;
    QTextCursor cursor(&document);
    // The per-run changes form a single undo step.
    cursor.beginEditBlock();
    for (const Run &run : runs) {
        QTextCharFormat format = run.format;
        change(format);
        cursor.setPosition(run.start);
        cursor.setPosition(run.end, QTextCursor::KeepAnchor);
        cursor.setCharFormat(format);
    }
    cursor.endEditBlock();
}

void changeStyle(QTextDocument &document, ZGTextRange range, const std::function<void(ZGTextStyle &)> &change)
{
    changeRuns(document, range, [&](QTextCharFormat &format) {
        // Read, modify, rewrite: the stored style is decoded, one field changes, and the brush and
        // pen are rebuilt for this run's point size.
        ZGTextStyle style = ZGTextStyleOf(format);
        change(style);
        ZGSetTextStyle(format, style);
    });
}

} // namespace

QFont ZGTextDefaultFont(qreal pointSize)
{
    QFont font(QStringLiteral("Helvetica"));
    font.setBold(true);
    font.setPointSizeF(pointSize);
    return font;
}

ZGTextStyle ZGTextStyleOf(const QTextCharFormat &format)
{
    ZGTextStyle style;
    // A missing property keeps the ZGTextStyle default, so a plain format decodes as a white fill
    // with a -3% black outline.
    if (format.hasProperty(kFillColorProperty))
        style.fill = format.colorProperty(kFillColorProperty);
    if (format.hasProperty(kStrokeColorProperty))
        style.stroke = format.colorProperty(kStrokeColorProperty);
    if (format.hasProperty(kStrokeWidthProperty))
        style.strokeWidth = format.doubleProperty(kStrokeWidthProperty);
    return style;
}

void ZGSetTextStyle(QTextCharFormat &format, const ZGTextStyle &style)
{
    const qreal strokeWidth = std::isfinite(style.strokeWidth) ? style.strokeWidth : 0.0;
    format.setProperty(kFillColorProperty, style.fill);
    format.setProperty(kStrokeColorProperty, style.stroke);
    format.setProperty(kStrokeWidthProperty, strokeWidth);

    // A positive width means outline only, so the painted fill is transparent while the stored
    // fill stays for later.
    format.setForeground(strokeWidth > 0 ? QColor(Qt::transparent) : style.fill);
    // Only the magnitude sizes the pen. For example, -3 at 48 pt gives a 1.44 pt pen, and 250 is
    // capped at 100, a pen as wide as the point size.
    const qreal percent = std::min(std::abs(strokeWidth), kLargestStrokePercent);
    const qreal penWidth = percent / 100.0 * std::max<qreal>(pointSizeOf(format), 0);
    // The !(penWidth > 0) test also catches a zero or negative point size. A QPen of width 0 would
    // be a one-pixel cosmetic pen, so the outline is removed instead.
    if (strokeWidth == 0 || !(penWidth > 0)) {
        format.clearProperty(QTextFormat::TextOutline);
        return;
    }
    QPen pen(style.stroke, penWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    format.setTextOutline(pen);
}

void ZGApplyTextFont(QTextDocument &document, ZGTextRange range, const QFont &font)
{
    changeRuns(document, range, [&](QTextCharFormat &format) {
        // The style is read before setFont and rewritten after it, because the pen width must
        // follow the new point size.
        const ZGTextStyle style = ZGTextStyleOf(format);
        format.setFont(font, QTextCharFormat::FontPropertiesAll);
        ZGSetTextStyle(format, style);
    });
}

void ZGApplyTextFillColor(QTextDocument &document, ZGTextRange range, const QColor &color)
{
    changeStyle(document, range, [&](ZGTextStyle &style) { style.fill = color; });
}

void ZGApplyTextStrokeColor(QTextDocument &document, ZGTextRange range, const QColor &color)
{
    changeStyle(document, range, [&](ZGTextStyle &style) { style.stroke = color; });
}

void ZGApplyTextStrokeWidth(QTextDocument &document, ZGTextRange range, qreal strokeWidth)
{
    changeStyle(document, range, [&](ZGTextStyle &style) { style.strokeWidth = strokeWidth; });
}

void ZGApplyTextAlignment(QTextDocument &document, ZGTextRange range, Qt::Alignment alignment)
{
    const qint64 length = document.characterCount() - 1;
    // Unlike the character edits, this accepts a caret (length 0) or a location at the very end,
    // so the paragraph holding a caret is aligned.
    if (range.location < 0 || range.location > length || range.length < 0)
        return;
    const int start = int(range.location);
    const int end = int(std::min(length, range.location + std::min(range.length, length)));
    QTextCursor cursor(&document);
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    QTextBlockFormat format;
    format.setAlignment(alignment);
    // Merging changes only the alignment and keeps the paragraphs' other block properties.
    cursor.mergeBlockFormat(format);
}

QTextCharFormat ZGTextFormatAt(const QTextDocument &document, qint64 location)
{
    // A location equal to the visible length (the final separator) still yields a format.
    if (location < 0 || location >= document.characterCount())
        return {};
    const QTextBlock block = document.findBlock(int(location));
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        // When no fragment holds the location, as in an empty paragraph, the block's character
        // format is used instead.
        if (it.fragment().contains(int(location)))
            return it.fragment().charFormat();
    }
    return block.charFormat();
}

Qt::Alignment ZGTextAlignmentAt(const QTextDocument &document, qint64 location)
{
    if (location < 0 || location >= document.characterCount())
        return Qt::AlignLeft;
    // Only the horizontal bits count, and an unset alignment reads as left.
    const Qt::Alignment alignment = document.findBlock(int(location)).blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    return alignment ? alignment : Qt::Alignment(Qt::AlignLeft);
}
