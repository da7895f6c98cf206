/*
 * Converts a frame delay in seconds to GIF's clamped hundredths, and scans a canvas for any pixel
 * short of full opacity.
 */
#include "ZGGifEncoding.h"

#include <cmath>

int ZGGifDelayHundredths(double seconds)
{
    // NaN, zero and negative delays all fail this test and give 0.
    if (!(seconds > 0))
        return 0;
    const double hundredths = std::round(seconds * 100.0);
    // 700 s gives 70000, held at 65535.
    return hundredths >= 65535.0 ? 65535 : int(hundredths);
}

bool ZGGifFrameHasTransparency(const QImage &frame)
{
    if (!frame.hasAlphaChannel())
        return false;
    const QImage argb = frame.format() == QImage::Format_ARGB32_Premultiplied
                            ? frame
                            : frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(row[x]) != 255)
                return true;
        }
    }
    return false;
}
