#pragma once

#include <QColor>
#include <QDataStream>
#include <QSizeF>
#include <QVariantMap>

// Drop shadow settings of an overlay: colour, blur radius, direction in degrees and
// distance as a percentage of a length the overlay kind chooses.
class ZGShadow
{
public:
    ZGShadow() = default;
    ZGShadow(const QColor &color, float blur, float angle, float offset);

    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }
    [[nodiscard]] float blur() const { return m_blur; }
    void setBlur(float blur) { m_blur = blur; }
    [[nodiscard]] float angle() const { return m_angle; }
    void setAngle(float degrees) { m_angle = degrees; }
    [[nodiscard]] float offset() const { return m_offset; }
    void setOffset(float percent) { m_offset = percent; }

    // The shadow's displacement for a reference length, in the surface's unflipped
    // base space (y up): angle 0 casts to the right, 90 downward on screen.
    [[nodiscard]] QSizeF offsetWithReference(float reference) const;

    // Keyed form: "color" (red + green * 256 + blue * 65536, channels * 255
    // truncated), "alpha", "blur", "angle" and "offset" (whole numbers, truncated).
    [[nodiscard]] QVariantMap toVariantMap() const;
    // Keys that are missing or not numbers keep their defaults.
    [[nodiscard]] static ZGShadow fromVariantMap(const QVariantMap &map);

    friend bool operator==(const ZGShadow &, const ZGShadow &) = default;

private:
    QColor m_color = QColor::fromRgbF(0, 0, 0, 0.5);
    float m_blur = 5.0f;
    float m_angle = 45.0f;
    float m_offset = 10.0f;
};

// The keyed form written as a map; a stream error leaves the shadow unchanged.
QDataStream &operator<<(QDataStream &stream, const ZGShadow &shadow);
QDataStream &operator>>(QDataStream &stream, ZGShadow &shadow);
