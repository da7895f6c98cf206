// Colour bins: the coarse copy the palette is chosen from, and the refinement of a
// palette towards the pixels it stands for.
#include "Export/ZGColourBins.h"

#include <gtest/gtest.h>

namespace {

void appendPixel(QByteArray &rgba, int red, int green, int blue, int alpha = 255)
{
    const char pixel[4] = {char(red), char(green), char(blue), char(alpha)};
    rgba.append(pixel, 4);
}

QByteArray pixelsOf(const QList<QRgb> &colours, int each)
{
    QByteArray rgba;
    for (const QRgb colour : colours) {
        for (int i = 0; i < each; ++i)
            appendPixel(rgba, qRed(colour), qGreen(colour), qBlue(colour));
    }
    return rgba;
}

TEST(ZGColourBins, KeepsFewColoursExactAndBinsManyToTheirMeans)
{
    // Two colours a level apart share a bin, but a picture this small in colours
    // keeps them as they are.
    const QByteArray few = pixelsOf({qRgb(100, 100, 100), qRgb(101, 100, 100)}, 10);
    EXPECT_EQ(ZGColourBins(few).pixels(), few);

    // More bins than a palette holds: each pixel shows its bin's mean, and a
    // see-through pixel stays as it is.
    QByteArray many;
    appendPixel(many, 0, 0, 0);
    appendPixel(many, 1, 0, 0);
    appendPixel(many, 2, 1, 0);
    appendPixel(many, 3, 3, 0);
    for (int i = 0; i < 300; ++i)
        appendPixel(many, 4 * (i % 64), 128 + 4 * (i / 64), 200);
    appendPixel(many, 9, 9, 9, 0);
    const QByteArray binned = ZGColourBins(many).pixels();
    ASSERT_EQ(binned.size(), many.size());
    // The first four share a bin: mean red 1.5, rounded up, mean green 1.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(uchar(binned[4 * i]), 2);
        EXPECT_EQ(uchar(binned[4 * i + 1]), 1);
    }
    EXPECT_EQ(binned.mid(16, 4 * 300), many.mid(16, 4 * 300));
    EXPECT_EQ(binned.right(4), many.right(4));
}

TEST(ZGColourBins, RefinesFreeColoursToTheMeansOfTheirPixelsAndLeavesFixedOnes)
{
    // Pixels around two colours; the palette starts off both and holds a fixed third.
    const QByteArray rgba = pixelsOf({qRgb(40, 40, 40), qRgb(48, 40, 40), qRgb(200, 10, 10), qRgb(204, 14, 10)}, 50);
    QList<QRgb> palette{qRgb(30, 30, 30), qRgb(190, 20, 20), qRgb(44, 44, 44)};
    ZGColourBins(rgba, {}, ZGColourBins::Use::MeansOnly).refine(palette, {false, false, true}, 2);
    // The fixed colour, nearest to the dark pixels, takes them and stays; the first
    // then has none and stays too.
    EXPECT_EQ(palette[2], qRgb(44, 44, 44));
    EXPECT_EQ(palette[0], qRgb(30, 30, 30));
    EXPECT_EQ(palette[1], qRgb(202, 12, 10));
}

TEST(ZGColourBins, WeighsPixelsWithoutOverflowOnLargeFrames)
{
    // Every pixel of a large frame at the greatest weight, in one bin: the sums must
    // hold them all for the mean (green 29.75) to come out right.
    const int count = 1000 * 1000;
    QByteArray rgba(qsizetype(count) * 4, char(255));
    for (qsizetype i = 0; i < rgba.size(); i += 4) {
        rgba[i] = char(201);
        rgba[i + 1] = char(i % 16 < 12 ? 30 : 29);
        rgba[i + 2] = char(99);
    }
    const QByteArray weights(count, char(255));
    QList<QRgb> palette{qRgb(0, 0, 0)};
    ZGColourBins(rgba, weights, ZGColourBins::Use::MeansOnly).refine(palette, {false}, 1);
    EXPECT_EQ(palette[0], qRgb(201, 30, 99));
}

} // namespace
