/*
 * Finds a palette's nearest colour by bisecting the green-sorted list at the green asked for, then
 * walking up and down from there until the green gap alone rules out anything closer.
 */
#include "ZGNearestColour.h"

#include <algorithm>
#include <limits>

ZGNearestColour::ZGNearestColour(std::vector<Colour> colours)
    : m_colours(std::move(colours))
{
    // nearest() relies on this order both to bisect on green and to stop each walk early.
    std::sort(m_colours.begin(), m_colours.end(), [](const Colour &a, const Colour &b) { return a.green < b.green; });
}

std::vector<ZGNearestColour::Colour> ZGNearestColour::coloursOf(const QList<QRgb> &palette, int leftOut)
{
    std::vector<Colour> colours;
    for (qsizetype i = 0; i < palette.size(); ++i) {
        // A leftOut of -1 or past the end leaves nothing out, and each kept colour keeps its own
        // palette index.
        if (int(i) != leftOut)
            colours.push_back({float(qRed(palette[i])), float(qGreen(palette[i])), float(qBlue(palette[i])), int(i)});
    }
    return colours;
}

ZGNearestColour::Found ZGNearestColour::nearest(float red, float green, float blue, int guess) const
{
    const auto distanceTo = [&](const Colour &c) { return distance(c.red - red, c.green - green, c.blue - blue); };
    const int count = int(m_colours.size());
    // The starting maximum lets the first colour looked at win when no valid guess is given.
    Found best{-1, -1, std::numeric_limits<float>::max()};
    if (guess >= 0 && guess < count)
        best = {m_colours[size_t(guess)].index, guess, distanceTo(m_colours[size_t(guess)])};
    // start is the first colour whose green is not below the green asked for.
    const int start = int(std::lower_bound(m_colours.begin(), m_colours.end(), green,
                                           [](const Colour &c, float g) { return c.green < g; })
                          - m_colours.begin());
    const auto consider = [&](int at) {
        const Colour &c = m_colours[size_t(at)];
        const float dg = c.green - green;
        // The squared green gap is a lower bound on the whole distance, and it only grows further
        // along the walk, so the walk stops here; with a best of 25, a gap of 5 ends it.
        if (dg * dg >= best.distance)
            return false;
        const float distance = distanceTo(c);
        if (distance < best.distance)
            best = {c.index, at, distance};
        return true;
    };
    for (int up = start; up < count && consider(up); ++up) {
    }
    // Starts just below start, so the colours with a smaller green are covered as well.
    for (int down = start - 1; down >= 0 && consider(down); --down) {
    }
    return best;
}
