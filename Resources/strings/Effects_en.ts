<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- English names of the shipped colour effects (the "imageName" keys of Resources/Image Effect). -->
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="EffectBlackWhite"><source>EffectBlackWhite</source><translation>Black &amp; White</translation></message>
    <message id="EffectNoir"><source>EffectNoir</source><translation>Noir</translation></message>
    <message id="EffectSepia"><source>EffectSepia</source><translation>Sepia</translation></message>
    <message id="EffectVintage"><source>EffectVintage</source><translation>Vintage</translation></message>
    <message id="EffectWarm"><source>EffectWarm</source><translation>Warm</translation></message>
    <message id="EffectCool"><source>EffectCool</source><translation>Cool</translation></message>
    <message id="EffectFadedFilm"><source>EffectFadedFilm</source><translation>Faded Film</translation></message>
    <message id="EffectVivid"><source>EffectVivid</source><translation>Vivid</translation></message>
    <message id="EffectCrossProcess"><source>EffectCrossProcess</source><translation>Cross Process</translation></message>
    <message id="EffectHighKey"><source>EffectHighKey</source><translation>High Key</translation></message>
    <message id="EffectLowKey"><source>EffectLowKey</source><translation>Low Key</translation></message>
    <message id="EffectPopArt"><source>EffectPopArt</source><translation>Pop Art</translation></message>
    <message id="EffectGlow"><source>EffectGlow</source><translation>Glow</translation></message>
    <message id="EffectDreamy"><source>EffectDreamy</source><translation>Dreamy</translation></message>
    <message id="EffectCyanotype"><source>EffectCyanotype</source><translation>Cyanotype</translation></message>
    <message id="EffectGoldenHour"><source>EffectGoldenHour</source><translation>Golden Hour</translation></message>
    <message id="Original"><source>Original</source><translation>Original</translation></message>
    <message id="EffectExposure"><source>EffectExposure</source><translation>Exposure</translation></message>
    <message id="EffectSaturation"><source>EffectSaturation</source><translation>Saturation</translation></message>
    <message id="EffectBrightness"><source>EffectBrightness</source><translation>Brightness</translation></message>
    <message id="EffectHue"><source>EffectHue</source><translation>Hue</translation></message>
    <message id="EffectContrast"><source>EffectContrast</source><translation>Contrast</translation></message>
    <message id="EffectReset"><source>EffectReset</source><translation>Reset Adjustments</translation></message>
    <message id="EffectResetTip"><source>EffectResetTip</source><translation>Back to the original picture with neutral adjustments</translation></message>
    <message id="EffectGridTip"><source>EffectGridTip</source><translation>Choose a colour effect for every frame</translation></message>
</context>
</TS>
