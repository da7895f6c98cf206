/*
 * Converts between the text panel's whole-degree controls and a shadow. Angles shift by a quarter
 * turn and wrap into 0…359. Non-finite offset, blur and angle become 0, and opacity travels as a
 * percentage of the colour's alpha.
 */
#include "ZGShadowControls.h"

#include <cmath>

namespace {

int wrapDegrees(long long degrees)
{
    // The C++ % operator keeps the dividend's sign, so -1 % 360 is -1; adding 360 and taking the
    // remainder again gives 359.
    return int(((degrees % 360) + 360) % 360);
}

} // namespace

int ZGShadowAngleFromPanel(int panelAngle)
{
    // For example, panel 135 gives 405, which wraps to a shadow angle of 45.
    return wrapDegrees(panelAngle + 270LL);
}

int ZGPanelAngleFromShadow(double shadowAngle)
{
    // fmod bounds the value before the cast to long long. For example, 45.7 truncates to 45 and
    // becomes panel 135, while NaN becomes panel 90.
    const double whole = std::isfinite(shadowAngle) ? std::trunc(std::fmod(shadowAngle, 360.0)) : 0.0;
    return wrapDegrees(static_cast<long long>(whole) + 90);
}

int ZGWrapPanelAngle(int stepperValue)
{
    return wrapDegrees(stepperValue);
}

ZGShadowControls ZGShadowControls::fromShadow(const ZGShadow &shadow)
{
    ZGShadowControls controls;
    controls.angle = ZGPanelAngleFromShadow(shadow.angle());
    controls.offset = std::isfinite(shadow.offset()) ? int(shadow.offset()) : 0;
    controls.blur = std::isfinite(shadow.blur()) ? int(shadow.blur()) : 0;
    controls.opacity = int(std::lround(float(shadow.color().alphaF()) * 100.0f));
    QColor opaque = shadow.color();
    opaque.setAlphaF(1.0f);
    controls.color = opaque;
    return controls;
}

ZGShadow ZGShadowControls::shadow() const
{
    QColor withAlpha = color.toRgb();
    withAlpha.setAlphaF(float(opacity) / 100.0f);
    return ZGShadow(withAlpha, float(blur), float(ZGShadowAngleFromPanel(angle)), float(offset));
}
