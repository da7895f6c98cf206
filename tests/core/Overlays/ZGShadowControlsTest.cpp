/*
 * Checks how panel angles convert to shadow angles and back, how the angle stepper wraps, and that
 * controls built from a shadow turn back into the same shadow.
 */
#include "Overlays/ZGShadowControls.h"

#include <gtest/gtest.h>
#include <cmath>

TEST(ZGShadowControls, PanelAnglesMapOntoShadowAngles)
{
    // Panel 0 casts up, 90 right, 180 down, 270 left; the shadow's 0 is right, 90 down.
    const std::pair<int, int> cases[] = {{0, 270}, {90, 0}, {135, 45}, {180, 90}, {270, 180}, {359, 269}, {360, 270}};
    // The shadow angle is the panel angle less 90, wrapped into 0..359; for example, panel 135
    // gives 45 and panel 0 gives 270. Converting back yields panel % 360, so 360 returns as 0.
    for (const auto &[panel, shadow] : cases) {
        EXPECT_EQ(ZGShadowAngleFromPanel(panel), shadow) << panel;
        EXPECT_EQ(ZGPanelAngleFromShadow(shadow), panel % 360) << shadow;
    }
    // Negative shadow angles wrap: -90 plus 90 gives panel 0.
    EXPECT_EQ(ZGPanelAngleFromShadow(-90), 0);
    // The fraction is dropped before converting, so 45.9 acts as 45 and gives 135.
    EXPECT_EQ(ZGPanelAngleFromShadow(45.9), 135);
    // A shadow angle that is not a number is treated as 0, which gives panel 90.
    EXPECT_EQ(ZGPanelAngleFromShadow(std::nan("")), 90);
}

TEST(ZGShadowControls, TheAngleStepperWraps)
{
    EXPECT_EQ(ZGWrapPanelAngle(-1), 359);
    EXPECT_EQ(ZGWrapPanelAngle(360), 0);
    EXPECT_EQ(ZGWrapPanelAngle(200), 200);
}

TEST(ZGShadowControls, TheDefaultShadowShowsAsTheNewPanel)
{
    const ZGShadowControls shown = ZGShadowControls::fromShadow(ZGShadow());
    EXPECT_EQ(shown.angle, 135);
    EXPECT_EQ(shown.offset, 10);
    EXPECT_EQ(shown.blur, 5);
    EXPECT_EQ(shown.opacity, 50);
    EXPECT_EQ(shown.color, QColor(Qt::black));
    EXPECT_EQ(shown.shadow(), ZGShadow());
}

TEST(ZGShadowControls, EveryWholePercentageShowsAgainAsItself)
{
    // Opacity is stored as the colour's alpha fraction, so each whole percent from 0 to 100 must
    // read back as the same integer and leave the RGB untouched.
    for (int percent = 0; percent <= 100; ++percent) {
        ZGShadowControls controls;
        controls.opacity = percent;
        controls.color = QColor(200, 30, 40);
        const ZGShadow shadow = controls.shadow();
        EXPECT_NEAR(shadow.color().alphaF(), percent / 100.0, 1e-4);
        const ZGShadowControls shown = ZGShadowControls::fromShadow(shadow);
        EXPECT_EQ(shown.opacity, percent);
        EXPECT_EQ(shown.color, QColor(200, 30, 40));
    }
}
