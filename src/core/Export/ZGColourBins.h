#pragma once

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <vector>

// A frame's colours gathered into bins four levels wide a channel, each standing for its
// pixels by their mean. A photo's hundred thousand colours fall into a few tens of
// thousands of bins, which the quantiser sorts into a palette many times faster than
// the colours themselves, and about as well.
class ZGColourBins
{
public:
    // Whether the binned pixels are wanted besides the bins' means.
    enum class Use { Pixels, MeansOnly };

    // rgba: straight RGBA; see-through pixels are left out. weights: one byte a pixel
    // saying how much it counts, or empty for every pixel alike.
    explicit ZGColourBins(const QByteArray &rgba, const QByteArray &weights = {}, Use use = Use::Pixels);

    // rgba with each drawn pixel in its bin's mean colour; rgba itself when there are no
    // more bins than a palette holds colours, so that a picture of few colours keeps
    // every one exact. A flat area dominates its bin and keeps its colour. Empty when
    // made for the means only.
    [[nodiscard]] const QByteArray &pixels() const { return m_pixels; }

    // Moves each palette colour that is not fixed to the mean of the bins nearest to it,
    // rounds times over: what a remap of the pixels themselves would refine, at a
    // fraction of the cost. Nearest by ZGNearestColour.
    void refine(QList<QRgb> &palette, const QList<bool> &fixed, int rounds) const;

private:
    struct Mean
    {
        float red;
        float green;
        float blue;
        float weight;
    };
    std::vector<Mean> m_means;
    QByteArray m_pixels;
};
