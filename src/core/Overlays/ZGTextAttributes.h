#pragma once

#include <QColor>
#include <QFont>
#include <QTextCharFormat>
#include <QtGlobal>
#include <limits>

class QTextDocument;

// A run of characters: location and length in characters. A location of kNotFound
// names no character (an empty text).
struct ZGTextRange
{
    static constexpr qint64 kNotFound = std::numeric_limits<qint64>::max();

    qint64 location = 0;
    qint64 length = 0;

    friend bool operator==(const ZGTextRange &, const ZGTextRange &) = default;
};

// Fill and outline of a run of text. strokeWidth is a percentage of the point size:
// below 0 the glyphs are filled and outlined, above 0 only outlined (the fill is
// kept but not painted), 0 means no outline.
struct ZGTextStyle
{
    QColor fill = Qt::white;
    QColor stroke = Qt::black;
    qreal strokeWidth = -3.0;

    friend bool operator==(const ZGTextStyle &, const ZGTextStyle &) = default;
};

// The typeface of new texts: Helvetica at bold weight.
QFont ZGTextDefaultFont(qreal pointSize);

// The style a format carries (the defaults where it carries none).
ZGTextStyle ZGTextStyleOf(const QTextCharFormat &format);
// Stores the style and the brush and outline pen that paint it; the pen width follows
// the format's point size, so set the font first. A stroke width that is not a
// finite number counts as 0; the pen is never wider than the point size.
void ZGSetTextStyle(QTextCharFormat &format, const ZGTextStyle &style);

// Attribute changes over a range of the document, run by run, so that each run's
// outline keeps its width relative to its own point size. A range reaching past the
// end is cut at the end.
void ZGApplyTextFont(QTextDocument &document, ZGTextRange range, const QFont &font);
void ZGApplyTextFillColor(QTextDocument &document, ZGTextRange range, const QColor &color);
void ZGApplyTextStrokeColor(QTextDocument &document, ZGTextRange range, const QColor &color);
void ZGApplyTextStrokeWidth(QTextDocument &document, ZGTextRange range, qreal strokeWidth);
// Sets the alignment of every paragraph the range touches.
void ZGApplyTextAlignment(QTextDocument &document, ZGTextRange range, Qt::Alignment alignment);

// The character format and paragraph alignment of the character at location.
QTextCharFormat ZGTextFormatAt(const QTextDocument &document, qint64 location);
Qt::Alignment ZGTextAlignmentAt(const QTextDocument &document, qint64 location);
