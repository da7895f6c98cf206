#pragma once

#include <QList>
#include <QRgb>
#include <vector>

// The nearest of a palette's colours to any colour, by squared distance in RGB: the
// measure by which a picture's fidelity (PSNR) is judged. The colours are kept sorted
// by green and searched outwards from the green asked for: colours further off in
// green than the best found so far cannot be nearer, so a search looks at a few of
// them rather than all.
class ZGNearestColour
{
public:
    struct Colour
    {
        float red;
        float green;
        float blue;
        // What the caller knows the colour by: its palette index, say.
        int index;
    };

    explicit ZGNearestColour(std::vector<Colour> colours);

    // A palette's colours, each known by its index; the entry at leftOut (a
    // transparent one, say) is left out.
    static std::vector<Colour> coloursOf(const QList<QRgb> &palette, int leftOut = -1);

    [[nodiscard]] bool isEmpty() const { return m_colours.empty(); }

    // The colour nearest to (red, green, blue): its index, its position among the sorted
    // colours and the squared distance to it. guess, such a position or -1, is tried
    // first: the last pixel's answer, say, which bounds the search at once. Call only
    // when not empty.
    struct Found
    {
        int index;
        int position;
        float distance;
    };
    [[nodiscard]] Found nearest(float red, float green, float blue, int guess = -1) const;

    [[nodiscard]] static float distance(float dr, float dg, float db) { return dr * dr + dg * dg + db * db; }

private:
    std::vector<Colour> m_colours;
};
