<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- English tooltips of the main window: what a control does (its shortcut is added by the code). -->
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="AddPhotosTip"><source>AddPhotosTip</source><translation>Add photos as frames</translation></message>
    <message id="AddVideoTip"><source>AddVideoTip</source><translation>Take frames from a clip of a movie</translation></message>
    <message id="AddTextTip"><source>AddTextTip</source><translation>Place a new text on the frames</translation></message>
    <message id="PlayTip"><source>PlayTip</source><translation>Play the animation in the preview</translation></message>
    <message id="PauseTip"><source>PauseTip</source><translation>Stop the animation</translation></message>
    <message id="StickerTip"><source>StickerTip</source><translation>Choose a sticker to place on the frames</translation></message>
    <message id="OverlaysTip"><source>OverlaysTip</source><translation>Show or hide the list of texts and stickers</translation></message>
    <message id="CreateTip"><source>CreateTip</source><translation>Write the GIF, then save or share it</translation></message>
    <message id="RemoveFrameTip"><source>RemoveFrameTip</source><translation>Remove the selected frame</translation></message>
    <message id="RemoveAllTip"><source>RemoveAllTip</source><translation>Remove every frame and start again</translation></message>
    <message id="PanelSettingsTip"><source>PanelSettingsTip</source><translation>Canvas size, fill, timing and playing order</translation></message>
    <message id="PanelEffectsTip"><source>PanelEffectsTip</source><translation>Colour effects and adjustments for every frame</translation></message>
    <message id="PanelTextTip"><source>PanelTextTip</source><translation>Font, colours and shadow of the selected text</translation></message>
    <message id="StartPhotoTip"><source>StartPhotoTip</source><translation>Open photos, PDF pages or multi-picture GIF and TIFF files</translation></message>
    <message id="StartVideoTip"><source>StartVideoTip</source><translation>Open a movie and choose a clip of it</translation></message>
</context>
</TS>
