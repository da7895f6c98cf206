<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- English texts of the sticker picker, looked up by key (the message id). -->
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="AddFromFile"><source>AddFromFile</source><translation>Add a Picture from a File…</translation></message>
    <message id="OverlayRange"><source>OverlayRange</source><translation>Frames %1 to %2</translation></message>
    <message id="OverlayStart"><source>OverlayStart</source><translation>From</translation></message>
    <message id="OverlayEnd"><source>OverlayEnd</source><translation>To</translation></message>
    <message id="OverlayOpacity"><source>OverlayOpacity</source><translation>Opacity</translation></message>
    <message id="OverlayStartTip"><source>OverlayStartTip</source><translation>First frame that shows the overlay</translation></message>
    <message id="OverlayEndTip"><source>OverlayEndTip</source><translation>Last frame that shows the overlay (∞: to the end)</translation></message>
    <message id="OverlayOpacityTip"><source>OverlayOpacityTip</source><translation>Opacity of the overlay in percent</translation></message>
    <message id="OverlayUp"><source>OverlayUp</source><translation>Bring forward</translation></message>
    <message id="OverlayDown"><source>OverlayDown</source><translation>Send backward</translation></message>
    <message id="OverlayDelete"><source>OverlayDelete</source><translation>Delete the overlay (Delete)</translation></message>
    <message id="OverlayList"><source>OverlayList</source><translation>Texts and stickers, top first</translation></message>
</context>
</TS>
