#pragma once

#include <vector>

// The nearest of a palette's colours to any colour, by ZGColourDistance2's weights. The
// colours are kept sorted by green, which weighs most, and searched outwards from the
// green asked for: colours further off in green than the best found so far cannot be
// nearer, so a search looks at a few of them rather than all.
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

    [[nodiscard]] bool isEmpty() const { return m_colours.empty(); }

    // The index of the colour nearest to (red, green, blue), and the weighted squared
    // distance to it (the common divisor left out). guess, a position in the sorted
    // colours or -1, is tried first: the last pixel's answer, say, which bounds the
    // search at once. Call only when not empty.
    struct Found
    {
        int index;
        int position;
        float distance;
    };
    [[nodiscard]] Found nearest(float red, float green, float blue, int guess = -1) const;

    // The channel weights of ZGColourDistance2, without its common divisor.
    static constexpr float redWeight = 2, greenWeight = 4, blueWeight = 3;

private:
    std::vector<Colour> m_colours;
};
