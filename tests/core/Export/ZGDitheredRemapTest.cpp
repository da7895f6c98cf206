// The remap of a frame's pixels to its palette: the nearest colour search, the
// dithering and where the screen beneath shows through.
#include "Export/ZGDitheredRemap.h"
#include "Export/ZGNearestColour.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

QByteArray filled(int count, QRgb colour, int alpha = 255)
{
    QByteArray rgba;
    for (int i = 0; i < count; ++i) {
        const char pixel[4] = {char(qRed(colour)), char(qGreen(colour)), char(qBlue(colour)), char(alpha)};
        rgba.append(pixel, 4);
    }
    return rgba;
}

const uchar *bytes(const QByteArray &data)
{
    return reinterpret_cast<const uchar *>(data.constData());
}

TEST(ZGNearestColour, FindsTheSameColourAsLookingAtEveryOne)
{
    // Palettes of one, a few and many colours, asked for colours inside and just
    // outside the channels' range, with good, bad and no guesses.
    QRandomGenerator random(7);
    for (const int size : {1, 3, 17, 256}) {
        SCOPED_TRACE(size);
        std::vector<ZGNearestColour::Colour> colours;
        for (int i = 0; i < size; ++i)
            colours.push_back({float(random.bounded(256)), float(random.bounded(256)), float(random.bounded(256)), i});
        const ZGNearestColour nearest(colours);
        for (int trial = 0; trial < 2000; ++trial) {
            const float r = float(random.bounded(-20, 276)), g = float(random.bounded(-20, 276)),
                        b = float(random.bounded(-20, 276));
            const auto distanceTo = [&](const ZGNearestColour::Colour &c) {
                return (c.red - r) * (c.red - r) + (c.green - g) * (c.green - g) + (c.blue - b) * (c.blue - b);
            };
            float best = distanceTo(colours[0]);
            for (const ZGNearestColour::Colour &c : colours)
                best = std::min(best, distanceTo(c));
            const ZGNearestColour::Found found = nearest.nearest(r, g, b, trial % 3 == 0 ? -1 : trial % size);
            ASSERT_EQ(found.distance, best);
            ASSERT_EQ(distanceTo(colours[size_t(found.index)]), best);
        }
    }
}

TEST(ZGDitheredRemap, KeepsPaletteColoursExactAndDithersTheRestToTheirMean)
{
    // A flat area in a palette colour beside one between two palette colours.
    const int w = 40, h = 20;
    QByteArray rgba;
    for (int y = 0; y < h; ++y)
        rgba += filled(w / 2, qRgb(200, 30, 30)) + filled(w / 2, qRgb(100, 100, 100));
    const QList<QRgb> palette{qRgb(0, 0, 0), qRgb(90, 90, 90), qRgb(200, 30, 30), qRgb(110, 110, 110)};
    QByteArray indices(w * h, char(99));
    ZGDitheredRemap(palette, 0).remap(bytes(rgba), nullptr, w, h, 0, h, reinterpret_cast<uchar *>(indices.data()));
    double greySum = 0;
    QList<int> used(palette.size(), 0);
    for (int i = 0; i < w * h; ++i) {
        const int index = uchar(indices[i]);
        ASSERT_LT(index, palette.size());
        ++used[index];
        if (i % w < w / 2)
            EXPECT_EQ(index, 2) << i;
        else
            greySum += qRed(palette[index]);
    }
    // The grey is shown by both neighbours, mixed to within a level of it; the
    // transparent entry is never taken by a drawn pixel.
    EXPECT_EQ(used[0], 0);
    EXPECT_GT(used[1], w * h / 8);
    EXPECT_GT(used[3], w * h / 8);
    EXPECT_NEAR(greySum / (w / 2 * h), 100.0, 1.0);
}

TEST(ZGDitheredRemap, ShowsASmoothGradientWithoutBands)
{
    // A grey ramp over a palette of greys 40 levels apart: every four columns, averaged
    // down the height, keep the ramp's level within two, where a remap that spreads too
    // little of its error shows steps.
    const int w = 120, h = 40;
    QByteArray rgba;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            rgba += filled(1, qRgb(40 + x, 40 + x, 40 + x));
    }
    QList<QRgb> palette;
    for (int level = 40; level <= 160; level += 40)
        palette.append(qRgb(level, level, level));
    QByteArray indices(w * h, 0);
    ZGDitheredRemap(palette, -1).remap(bytes(rgba), nullptr, w, h, 0, h, reinterpret_cast<uchar *>(indices.data()));
    double worst = 0;
    for (int x = 0; x + 4 <= w; x += 4) {
        double sum = 0;
        for (int y = 0; y < h; ++y) {
            for (int k = x; k < x + 4; ++k)
                sum += qRed(palette[uchar(indices[y * w + k])]);
        }
        worst = std::max(worst, std::abs(sum / (4 * h) - (41.5 + x)));
    }
    EXPECT_LT(worst, 2.0);
}

TEST(ZGDitheredRemap, LetsTheScreenShowThroughWhereItLooksTheSameAndKeepsToItsRows)
{
    const int w = 16, h = 8;
    // Top half drawn over a screen showing the same colour, bottom half over a very
    // different one; a see-through column; the screen clear under the last row.
    QByteArray rgba = filled(w * h, qRgb(120, 140, 160));
    QByteArray screen = filled(w * h / 2, qRgb(120, 140, 160)) + filled(w * (h / 2 - 1), qRgb(250, 0, 0))
                        + filled(w, qRgb(0, 0, 0), 0);
    for (int y = 0; y < h; ++y)
        rgba[(y * w + 3) * 4 + 3] = 0;
    const QList<QRgb> palette{qRgb(118, 141, 158), qRgb(0, 0, 0), qRgb(250, 250, 250)};
    const ZGDitheredRemap remap(palette, 1);
    QByteArray indices(w * h, char(77));
    auto *out = reinterpret_cast<uchar *>(indices.data());
    // Rows are remapped in two parts, as a large frame is; the last row is left out.
    remap.remap(bytes(rgba), bytes(screen), w, h, 0, h / 2, out);
    remap.remap(bytes(rgba), bytes(screen), w, h, h / 2, h - 1, out);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int index = uchar(indices[y * w + x]);
            if (y == h - 1)
                EXPECT_EQ(index, 77);
            else if (x == 3 || y < h / 2)
                EXPECT_EQ(index, 1) << x << "," << y;
            else
                EXPECT_EQ(index, 0) << x << "," << y;
        }
    }
}

} // namespace
