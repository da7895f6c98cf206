<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- English texts of the text overlays, looked up by key (the message id). -->
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="DefaultNewText"><source>DefaultNewText</source><translation>Double-click to edit</translation></message>
    <message id="TextTip"><source>TextTip</source><translation>Select a text in the preview, or add one with Add Text (Ctrl+T), to style it here.</translation></message>
    <message id="TextFont"><source>TextFont</source><translation>Font</translation></message>
    <message id="TextFontFamily"><source>TextFontFamily</source><translation>Font family</translation></message>
    <message id="TextFontStyle"><source>TextFontStyle</source><translation>Typeface</translation></message>
    <message id="TextFontPanel"><source>TextFontPanel</source><translation>Choose a font…</translation></message>
    <message id="TextFontSize"><source>TextFontSize</source><translation>Size</translation></message>
    <message id="TextFillColor"><source>TextFillColor</source><translation>Text colour</translation></message>
    <message id="TextAlignment"><source>TextAlignment</source><translation>Alignment</translation></message>
    <message id="TextAlignLeft"><source>TextAlignLeft</source><translation>Align left</translation></message>
    <message id="TextAlignCenter"><source>TextAlignCenter</source><translation>Centre</translation></message>
    <message id="TextAlignRight"><source>TextAlignRight</source><translation>Align right</translation></message>
    <message id="TextOutline"><source>TextOutline</source><translation>Outline</translation></message>
    <message id="TextOutlineColor"><source>TextOutlineColor</source><translation>Outline colour</translation></message>
    <message id="TextShadow"><source>TextShadow</source><translation>Shadow</translation></message>
    <message id="TextShadowColor"><source>TextShadowColor</source><translation>Shadow colour</translation></message>
    <message id="TextShadowAngle"><source>TextShadowAngle</source><translation>Angle</translation></message>
    <message id="TextShadowOffset"><source>TextShadowOffset</source><translation>Distance</translation></message>
    <message id="TextShadowBlur"><source>TextShadowBlur</source><translation>Blur</translation></message>
    <message id="TextShadowOpacity"><source>TextShadowOpacity</source><translation>Opacity</translation></message>
    <message id="TextShadowAngleTip"><source>TextShadowAngleTip</source><translation>Direction of the shadow: 0 casts it up, 90 right, 180 down</translation></message>
    <message id="TextShadowOffsetTip"><source>TextShadowOffsetTip</source><translation>Distance of the shadow in percent of the text size</translation></message>
    <message id="TextShadowBlurTip"><source>TextShadowBlurTip</source><translation>Softness of the shadow's edge</translation></message>
    <message id="TextShadowOpacityTip"><source>TextShadowOpacityTip</source><translation>Opacity of the shadow in percent</translation></message>
</context>
</TS>
