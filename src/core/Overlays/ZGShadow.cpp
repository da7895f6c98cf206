/*
 * Holds drop shadow settings and converts them to and from a keyed map, which is also what the
 * stream operators write and read. Reading fills in defaults for each key that is absent or not
 * numeric.
 */
#include "ZGShadow.h"

#include "ZGOverlayGeometry.h"

#include <cmath>
#include <limits>

namespace {

// Whole numbers of the keyed form: truncated, 0 for what no integer can hold.
int truncated(double value)
{
    // Example: -2.7 gives -2; NaN, infinities and values at or past the int limit give 0.
    if (!std::isfinite(value) || std::abs(value) >= double(std::numeric_limits<int>::max()))
        return 0;
    return int(value);
}

int channel(double component)
{
    // Example: 0.5 * 255 = 127.5 truncates to 127; out-of-range components clamp to 0 or 255.
    return std::clamp(truncated(component * 255), 0, 255);
}

float numberOr(const QVariantMap &map, const QString &key, float fallback)
{
    bool ok = false;
    const float value = map.value(key).toFloat(&ok);
    return ok ? value : fallback;
}

} // namespace

ZGShadow::ZGShadow(const QColor &color, float blur, float angle, float offset)
    : m_color(color), m_blur(blur), m_angle(angle), m_offset(offset)
{
}

QSizeF ZGShadow::offsetWithReference(float reference) const
{
    return ZGShadowOffset(reference, m_offset, m_angle);
}

QVariantMap ZGShadow::toVariantMap() const
{
    const QColor rgb = m_color.toRgb();
    // Example: red 1, green 0.5, blue 0 packs to 255 + 127 * 256 = 32767.
    const int packed = channel(rgb.redF()) + channel(rgb.greenF()) * 256 + channel(rgb.blueF()) * 65536;
    return {
        {QStringLiteral("color"), packed},
        {QStringLiteral("alpha"), float(rgb.alphaF())},
        {QStringLiteral("blur"), truncated(m_blur)},
        {QStringLiteral("angle"), truncated(m_angle)},
        {QStringLiteral("offset"), truncated(m_offset)},
    };
}

ZGShadow ZGShadow::fromVariantMap(const QVariantMap &map)
{
    ZGShadow shadow;
    bool ok = false;
    const int packed = map.value(QStringLiteral("color")).toInt(&ok);
    if (ok) {
        // Alpha is read only with a valid colour; a non-finite alpha becomes 1, others are clamped
        // to 0..1.
        float alpha = numberOr(map, QStringLiteral("alpha"), float(shadow.m_color.alphaF()));
        alpha = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 1.0f;
        shadow.m_color = QColor::fromRgbF((packed & 0xff) / 255.0f, ((packed >> 8) & 0xff) / 255.0f,
                                          ((packed >> 16) & 0xff) / 255.0f, alpha);
    }
    // Unlike writing, reading keeps fractions.
    shadow.m_blur = numberOr(map, QStringLiteral("blur"), shadow.m_blur);
    shadow.m_angle = numberOr(map, QStringLiteral("angle"), shadow.m_angle);
    shadow.m_offset = numberOr(map, QStringLiteral("offset"), shadow.m_offset);
    return shadow;
}

QDataStream &operator<<(QDataStream &stream, const ZGShadow &shadow)
{
    return stream << shadow.toVariantMap();
}

QDataStream &operator>>(QDataStream &stream, ZGShadow &shadow)
{
    QVariantMap map;
    stream >> map;
    if (stream.status() == QDataStream::Ok)
        shadow = ZGShadow::fromVariantMap(map);
    return stream;
}
