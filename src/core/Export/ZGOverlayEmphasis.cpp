#include "ZGOverlayEmphasis.h"

#include <QHash>
#include <QRect>
#include <algorithm>
#include <cstring>

namespace {

// A colour counts as a main colour when it fills at least this share of the
// overlays' solid pixels; a caption's fill and outline do, antialiased edges and
// soft shadows do not.
constexpr double mainColorShare = 0.02;
// Kept well below the palette's 256 entries so the picture keeps its own colours.
constexpr int maxMainColors = 8;

} // namespace

ZGQuantizeHints ZGOverlayEmphasis(const QImage &overlays)
{
    ZGQuantizeHints hints;
    if (overlays.isNull())
        return hints;
    const QImage layer = overlays.format() == QImage::Format_ARGB32_Premultiplied
                             ? overlays
                             : overlays.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    hints.exact = QByteArray(qsizetype(layer.width()) * layer.height(), 0);
    QHash<QRgb, qsizetype> counts;
    qsizetype solid = 0;
    for (int y = 0; y < layer.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(layer.constScanLine(y));
        for (int x = 0; x < layer.width(); ++x) {
            if (qAlpha(row[x]) != 255)
                continue;
            hints.exact[qsizetype(y) * layer.width() + x] = 1;
            ++counts[row[x]];
            ++solid;
        }
    }
    if (solid == 0)
        return {};
    QList<std::pair<qsizetype, QRgb>> ranked;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() >= mainColorShare * double(solid))
            ranked.append({it.value(), it.key()});
    }
    std::sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (qsizetype i = 0; i < ranked.size() && i < maxMainColors; ++i)
        hints.fixedColors.append(ranked[i].second | 0xff000000u);
    return hints;
}

ZGQuantizeHints ZGCropHints(const ZGQuantizeHints &hints, int width, const QRect &rect)
{
    ZGQuantizeHints cropped;
    cropped.fixedColors = hints.fixedColors;
    cropped.maxColours = hints.maxColours;
    if (hints.exact.isEmpty())
        return cropped;
    cropped.exact = QByteArray(qsizetype(rect.width()) * rect.height(), Qt::Uninitialized);
    for (int y = 0; y < rect.height(); ++y)
        std::memcpy(cropped.exact.data() + qsizetype(y) * rect.width(),
                    hints.exact.constData() + qsizetype(rect.top() + y) * width + rect.left(), size_t(rect.width()));
    return cropped;
}
