#pragma once

// Squared distance between two colours given by their channel differences, weighted
// roughly as the eye sees the channels. One measure for every choice of "looks the
// same": the screen's tolerance between frames and the lossy LZW's bound are both
// set in it, so they must agree.
inline int ZGColourDistance2(int dr, int dg, int db)
{
    return (2 * dr * dr + 4 * dg * dg + 3 * db * db) / 9;
}
