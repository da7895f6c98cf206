/*
 * Checks the layout helpers that work on a QTextDocument: fitting a string to a canvas by whole
 * point sizes, measuring used size, empty documents, and how a stroke width decides fill and
 * outline. It also covers alignment of short lines and outline widths that stay relative to each
 * run's font size. Expected widths come from lineWidth, which lays the same text out in a separate
 * QTextLayout, so they do not depend on the document under test. Parameterised suites name each
 * case for its gtest suffix.
 */
#include "Overlays/ZGTextAttributes.h"
#include "Overlays/ZGTextLayout.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Width of one unwrapped line in the default font, measured apart from the document.
qreal lineWidth(const QString &text, qreal pointSize)
{
    QTextLayout layout(text, ZGTextDefaultFont(pointSize));
    QTextOption option;
    // Design metrics give unhinted advances, and the fit's used width is expected to match these
    // widths to within 0.01.
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // The same bound the tests pass as an unconstrained width; one line is created and its natural
    // width is measured.
    line.setLineWidth(ZGTextContainerHeight);
    layout.endLayout();
    return line.naturalTextWidth();
}

const QString kWord = QStringLiteral("Hello");
const QString kLong = QStringLiteral("A rather long line of text for a tiny canvas");

// Outcomes relative to the start size 20: grown, shrunk, unchanged, pinned at 1 or pinned at
// ZGTextFitMaximumSize.
enum class Expect { Grows, Shrinks, Stays, Smallest, Largest };

struct FitCase
{
    const char *name;
    QString text;
    // Canvas width from the text's width at 20 points (0: use fixedWidth).
    qreal widthPerWidthAt20;
    // Used as is when widthPerWidthAt20 is 0; the cases set it negative, infinite or NaN to probe
    // the edges.
    qreal fixedWidth;
    Expect expect;
};

class AutoFit : public testing::TestWithParam<FitCase>
{
};

TEST_P(AutoFit, StopsAtTheFirstSizePastTheBound)
{
    const FitCase &c = GetParam();
    // A ratio scales the width at 20 points, e.g. 1 / 0.9 puts the text at 90% of the canvas,
    // between the 80% and 100% bounds, so the fit stays at 20.
    const qreal canvasWidth = c.widthPerWidthAt20 > 0 ? lineWidth(c.text, 20) * c.widthPerWidthAt20 : c.fixedWidth;
    const auto document = ZGMakeTextDocument();
    const ZGTextFit fit = ZGAutoFitText(*document, c.text, QSizeF(canvasWidth, 300));
    const qreal s = fit.pointSize;
    // Fitted sizes are whole points.
    ASSERT_EQ(s, std::round(s));
    EXPECT_NEAR(fit.usedSize.width(), lineWidth(c.text, s), 0.01);
    // The document keeps the text at the answered size.
    EXPECT_EQ(ZGTextFormatAt(*document, 0).fontPointSize(), s);
    switch (c.expect) {
    case Expect::Grows:
        EXPECT_GT(s, 20);
        // s is the first size past 80% of the canvas while growing: s exceeds it and s - 1 does
        // not.
        EXPECT_GT(lineWidth(c.text, s), 0.8 * canvasWidth);
        EXPECT_LE(lineWidth(c.text, s - 1), 0.8 * canvasWidth);
        break;
    case Expect::Shrinks:
        EXPECT_LT(s, 20);
        // s is the first size under the canvas width while shrinking: s fits and s + 1 still
        // reaches or exceeds it.
        EXPECT_LT(lineWidth(c.text, s), canvasWidth);
        EXPECT_GE(lineWidth(c.text, s + 1), canvasWidth);
        break;
    case Expect::Stays:
        EXPECT_EQ(s, 20);
        break;
    case Expect::Smallest:
        EXPECT_EQ(s, 1);
        // Even 1 point is too wide, and the fit goes no lower.
        EXPECT_GE(lineWidth(c.text, 1), canvasWidth);
        break;
    case Expect::Largest:
        EXPECT_EQ(s, ZGTextFitMaximumSize);
        break;
    }
}

// A width exactly equal to the canvas counts as not fitting, so 20 must drop; NaN fails every
// comparison, so neither bound moves it; infinity keeps growing up to the maximum size.
INSTANTIATE_TEST_SUITE_P(
    Text, AutoFit,
    testing::Values(FitCase{"WordOnWideCanvasGrows", kWord, 0, 400, Expect::Grows},
                    FitCase{"LongTextOnNarrowCanvasShrinks", kLong, 0, 60, Expect::Shrinks},
                    FitCase{"WidthBetweenBoundsStays", kWord, 1 / 0.9, 0, Expect::Stays},
                    FitCase{"WidthExactlyAtCanvasShrinks", kWord, 1, 0, Expect::Shrinks},
                    FitCase{"TooWideAtOnePointKeepsOne", kLong, 0, 2, Expect::Smallest},
                    FitCase{"NegativeCanvasKeepsOne", kWord, 0, -50, Expect::Smallest},
                    FitCase{"InfiniteCanvasStopsAtLargestSize", kWord, 0,
                            std::numeric_limits<qreal>::infinity(), Expect::Largest},
                    FitCase{"NaNCanvasStays", kWord, 0, std::numeric_limits<qreal>::quiet_NaN(),
                            Expect::Stays}),
    [](const testing::TestParamInfo<FitCase> &info) { return std::string(info.param.name); });

TEST(TextLayout, EmptyTextIsNotLaidOutButKeepsTheStyleForTyping)
{
    const auto document = ZGMakeTextDocument();
    const ZGTextFit fit = ZGAutoFitText(*document, QString(), QSizeF(400, 300));
    // Empty text keeps the start size and reports no used size, yet the first block's char format
    // holds the start size and a default style for the first typed characters.
    EXPECT_EQ(fit.pointSize, ZGTextFitStartSize);
    EXPECT_EQ(fit.usedSize, QSizeF(0, 0));
    EXPECT_EQ(ZGTextUsedSize(*document, 400), QSizeF(0, 0));
    const QTextCharFormat typing = document->begin().charFormat();
    EXPECT_EQ(typing.fontPointSize(), ZGTextFitStartSize);
    EXPECT_EQ(ZGTextStyleOf(typing), ZGTextStyle());

    QImage image(50, 50, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    ZGPaintTextDocument(*document, painter, 50);
    painter.end();
    // Only the top-left pixel, where laid-out text would begin, is sampled; it must stay
    // transparent.
    EXPECT_EQ(image.pixel(0, 0), 0u);
}

TEST(TextLayout, UsedSizeIsTheWidestLineByAllLines)
{
    const auto document = ZGMakeTextDocument();
    ZGSetStyledText(*document, QStringLiteral("Wide first line\nx"), ZGTextDefaultFont(30), ZGTextStyle());
    // A one-line document in the same font gives one line's height, so two lines should measure
    // about twice that, within half a point.
    const QSizeF one = [&] {
        const auto single = ZGMakeTextDocument();
        ZGSetStyledText(*single, QStringLiteral("x"), ZGTextDefaultFont(30), ZGTextStyle());
        return ZGTextUsedSize(*single, ZGTextContainerHeight);
    }();
    const QSizeF used = ZGTextUsedSize(*document, ZGTextContainerHeight);
    EXPECT_NEAR(used.width(), lineWidth(QStringLiteral("Wide first line"), 30), 0.01);
    EXPECT_NEAR(used.height(), 2 * one.height(), 0.5);
    // Laid out at its own width the text keeps its lines; narrower, it wraps.
    EXPECT_EQ(ZGTextUsedSize(*document, used.width()), used);
    // At 60% of the widest line the first line must wrap, which adds height.
    EXPECT_GT(ZGTextUsedSize(*document, used.width() * 0.6).height(), used.height());
}

struct StrokeCase
{
    const char *name;
    // The sign decides painting: negative fills and outlines, positive outlines only, zero fills
    // only.
    qreal strokeWidth;
    bool filled;
    qreal penWidth; // at 50 points; 0: no outline
};

class StrokeWidthRule : public testing::TestWithParam<StrokeCase>
{
};

TEST_P(StrokeWidthRule, DecidesFillAndOutlineWidth)
{
    const StrokeCase &c = GetParam();
    QTextCharFormat format;
    format.setFont(ZGTextDefaultFont(50));
    const ZGTextStyle style{Qt::yellow, Qt::blue, c.strokeWidth};
    ZGSetTextStyle(format, style);

    // The pen is |strokeWidth| percent of the point size, capped at the point size: at 50 points
    // -3 gives 1.5, 4 gives 2 and -1e6 stops at 50; NaN acts as zero. An outline-only style gets a
    // transparent foreground.
    EXPECT_EQ(format.foreground().color(), c.filled ? QColor(Qt::yellow) : QColor(Qt::transparent));
    if (c.penWidth > 0) {
        ASSERT_TRUE(format.hasProperty(QTextFormat::TextOutline));
        EXPECT_DOUBLE_EQ(format.textOutline().widthF(), c.penWidth);
        EXPECT_EQ(format.textOutline().color(), QColor(Qt::blue));
    } else {
        EXPECT_FALSE(format.hasProperty(QTextFormat::TextOutline));
    }
    // The fill and outline colours are kept even when they are not painted.
    const ZGTextStyle kept = ZGTextStyleOf(format);
    EXPECT_EQ(kept.fill, QColor(Qt::yellow));
    EXPECT_EQ(kept.stroke, QColor(Qt::blue));
}

INSTANTIATE_TEST_SUITE_P(Text, StrokeWidthRule,
                         testing::Values(StrokeCase{"NegativeFillsAndOutlines", -3.0, true, 1.5},
                                         StrokeCase{"PositiveOutlinesOnly", 4.0, false, 2.0},
                                         StrokeCase{"ZeroFillsOnly", 0.0, true, 0},
                                         StrokeCase{"HugeIsAtMostThePointSize", -1e6, true, 50},
                                         StrokeCase{"NaNCountsAsZero", std::numeric_limits<qreal>::quiet_NaN(),
                                                    true, 0}),
                         [](const testing::TestParamInfo<StrokeCase> &info) { return std::string(info.param.name); });

// Paints a 100-point "I" and answers the colour in the middle of its stem.
QColor stemColour(qreal strokeWidth)
{
    const auto document = ZGMakeTextDocument();
    ZGSetStyledText(*document, QStringLiteral("I"), ZGTextDefaultFont(100), ZGTextStyle{Qt::white, Qt::black, strokeWidth});
    const QSizeF used = ZGTextUsedSize(*document, ZGTextContainerHeight);
    // A 10-pixel margin on each side leaves room for the outline around the used size.
    QImage image(used.toSize() + QSize(20, 20), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(10, 10);
    ZGPaintTextDocument(*document, painter, used.width());
    painter.end();
    // Scans the middle row from both sides for the first painted pixel; their midpoint lies inside
    // the stem, where a hollow glyph stays transparent.
    const int row = image.height() / 2;
    int left = 0;
    while (left < image.width() && qAlpha(image.pixel(left, row)) == 0)
        ++left;
    int right = image.width() - 1;
    while (right > left && qAlpha(image.pixel(right, row)) == 0)
        --right;
    return image.pixelColor((left + right) / 2, row);
}

TEST(TextLayout, OutlineOnlyLeavesTheGlyphsHollow)
{
    // White fill, black outline: -3 and 0 fill the stem white, while a positive width leaves only
    // the outline and a transparent centre.
    EXPECT_EQ(stemColour(-3.0), QColor(Qt::white));
    EXPECT_EQ(stemColour(0.0), QColor(Qt::white));
    EXPECT_EQ(stemColour(3.0).alpha(), 0);
}

TEST(TextLayout, FontChangeKeepsTheOutlineRelativeToEachRunsSize)
{
    const auto document = ZGMakeTextDocument();
    ZGSetStyledText(*document, QStringLiteral("abcdef"), ZGTextDefaultFont(20), ZGTextStyle());
    ZGApplyTextStrokeColor(*document, {0, 3}, Qt::red);
    // The range runs past the six characters; the test expects the font to reach the end, as index
    // 5 shows.
    ZGApplyTextFont(*document, {2, 100}, ZGTextDefaultFont(100));

    // 0.6 at 20 points and 3.0 at 100 points are both 3% of the point size, so the width follows
    // each run's size while colours stay, red at index 2 and black from index 3.
    EXPECT_DOUBLE_EQ(ZGTextFormatAt(*document, 0).textOutline().widthF(), 0.6);
    const QTextCharFormat grown = ZGTextFormatAt(*document, 2);
    EXPECT_EQ(grown.fontPointSize(), 100);
    EXPECT_DOUBLE_EQ(grown.textOutline().widthF(), 3.0);
    EXPECT_EQ(grown.textOutline().color(), QColor(Qt::red));
    EXPECT_EQ(ZGTextFormatAt(*document, 3).textOutline().color(), QColor(Qt::black));
    EXPECT_EQ(ZGTextFormatAt(*document, 5).fontPointSize(), 100);

    // A positive width on character 1 alone hollows only it; a later fill colour is stored in its
    // style but does not repaint its foreground.
    ZGApplyTextStrokeWidth(*document, {1, 1}, 5.0);
    EXPECT_EQ(ZGTextFormatAt(*document, 1).foreground().color().alpha(), 0);
    EXPECT_EQ(ZGTextFormatAt(*document, 0).foreground().color(), QColor(Qt::white));
    ZGApplyTextFillColor(*document, {0, 6}, Qt::green);
    EXPECT_EQ(ZGTextFormatAt(*document, 1).foreground().color().alpha(), 0);
    EXPECT_EQ(ZGTextStyleOf(ZGTextFormatAt(*document, 1)).fill, QColor(Qt::green));
}

struct AlignCase
{
    const char *name;
    Qt::Alignment alignment;
    qreal offsetPerSlack; // where the short line starts, as a part of the free width
};

class Alignment : public testing::TestWithParam<AlignCase>
{
};

TEST_P(Alignment, PlacesShortLinesInTheBox)
{
    const AlignCase &c = GetParam();
    const auto document = ZGMakeTextDocument();
    ZGSetStyledText(*document, QStringLiteral("A wide first line\nshort\nnot aligned"), ZGTextDefaultFont(24),
                    ZGTextStyle());
    // Range {2, 20} starts in block 0 and ends inside block 1, so those two take the alignment and
    // block 2, starting at 24, stays left.
    ZGApplyTextAlignment(*document, {2, 20}, c.alignment);
    const qreal width = ZGTextUsedSize(*document, ZGTextContainerHeight).width();
    // The first call measures the unwrapped width; laying out again at exactly that width gives
    // the box the short line is placed in.
    ZGTextUsedSize(*document, width);

    const QTextBlock shortBlock = document->findBlockByNumber(1);
    const QTextLine line = shortBlock.layout()->lineAt(0);
    // cursorToX(0) is where the line starts, e.g. with width 200 and a 60-wide line, centre
    // expects 70 and right 140.
    EXPECT_NEAR(line.cursorToX(0), (width - line.naturalTextWidth()) * c.offsetPerSlack, 0.5);
    EXPECT_EQ(ZGTextAlignmentAt(*document, shortBlock.position()), c.alignment);
    EXPECT_EQ(ZGTextAlignmentAt(*document, document->findBlockByNumber(2).position()), Qt::AlignLeft);
}

INSTANTIATE_TEST_SUITE_P(Text, Alignment,
                         testing::Values(AlignCase{"Left", Qt::AlignLeft, 0.0},
                                         AlignCase{"Centre", Qt::AlignHCenter, 0.5},
                                         AlignCase{"Right", Qt::AlignRight, 1.0}),
                         [](const testing::TestParamInfo<AlignCase> &info) { return std::string(info.param.name); });

TEST(TextLayout, KeptCornerCentreIsTheOldCentreFromTheNewOrigin)
{
    const QPointF centre = ZGTextKeptCornerCentre(QRectF(10, 20, 100, 80), QRectF(-5, 7, 100.1, 40));
    // Expected: the old top-left (10, 20) plus half the new size (100.1, 40), giving (60.05, 40);
    // the half width passes through float, hence float(50.05).
    EXPECT_DOUBLE_EQ(centre.x(), 10 + double(float(50.05)));
    EXPECT_DOUBLE_EQ(centre.y(), 40);
}

} // namespace
