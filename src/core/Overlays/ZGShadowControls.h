#pragma once

#include "ZGShadow.h"

#include <QColor>

// The text panel's view of a shadow. The panel's angle is compass-like (0 casts the
// shadow up, 90 right, 180 down, 270 left) while the shadow's own angle starts at the
// right and turns downward, so the two differ by a quarter turn.
struct ZGShadowControls
{
    static constexpr int kAngleMaximum = 360;
    static constexpr int kOffsetMaximum = 100;
    static constexpr int kBlurMaximum = 50;
    static constexpr int kOpacityMaximum = 100;

    int angle = 135;
    int offset = 10;
    int blur = 5;
    int opacity = 50; // percent
    QColor color = Qt::black; // shown opaque

    // The panel's values for a shadow; opacity is the alpha × 100 rounded, so every
    // whole percentage shows again as itself.
    static ZGShadowControls fromShadow(const ZGShadow &shadow);
    // The shadow these values make: the colour's alpha becomes opacity / 100.
    [[nodiscard]] ZGShadow shadow() const;
};

// Panel angle ↔ shadow angle, whole degrees in 0…359.
int ZGShadowAngleFromPanel(int panelAngle);
int ZGPanelAngleFromShadow(double shadowAngle);
// The angle stepper wraps: one below 0 is 359, 360 is 0.
int ZGWrapPanelAngle(int stepperValue);
