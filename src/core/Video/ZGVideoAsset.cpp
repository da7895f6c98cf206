/*
 * Derives an opened movie's upright display size and one frame's length from its fields, and loads
 * an asset by opening an image generator and taking its description.
 */
#include "ZGVideoAsset.h"

#include "Video/ZGAssetImageGenerator.h"

#include <cmath>

QTransform ZGVideoAsset::preferredTransform() const
{
    QTransform turn;
    turn.rotate(90.0 * quarterTurns);
    // Quarter turns are exact; drop the rounding noise of sin and cos.
    return QTransform(std::round(turn.m11()), std::round(turn.m12()), std::round(turn.m21()),
                      std::round(turn.m22()), 0, 0);
}

QSize ZGVideoAsset::displaySize() const
{
    const QTransform t = preferredTransform();
    const double w = naturalSize.width();
    const double h = naturalSize.height();
    // A quarter turn gives the transform (0, 1, -1, 0), so a 1920×1080 natural size yields |−1080|
    // by |1920|, which is 1080×1920.
    return QSize(qRound(std::abs(t.m11() * w + t.m21() * h)), qRound(std::abs(t.m12() * w + t.m22() * h)));
}

qint64 ZGVideoAsset::frameDurationUnits() const
{
    const double rate = frameRate > 0 ? frameRate : 30.0;
    // A scale of 600 at 30 fps gives 20 units. The floor of 1 keeps a rate above the scale from
    // giving zero.
    return std::max<qint64>(1, std::llround(duration.scale / rate));
}

std::optional<ZGVideoAsset> ZGLoadVideoAsset(const QString &path, QString *error)
{
    const auto generator = ZGAssetImageGenerator::create(path, error);
    if (!generator)
        return std::nullopt;
    return generator->asset();
}
