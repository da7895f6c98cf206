<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- English texts of the main window, looked up by key (the message id). -->
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="Choose a Photo"><source>Choose a Photo</source><translation>Choose Photos</translation></message>
    <message id="Loading"><source>Loading</source><translation>Loading…</translation></message>
    <message id="PhotoSkipped"><source>PhotoSkipped</source><translation>Some files could not be loaded and were left out:</translation></message>
    <message id="PhotoTooLarge"><source>PhotoTooLarge</source><translation>%1 — too large: %2 × %3 pixels (pictures of up to %4 megapixels are read)</translation></message>
    <message id="PhotoSkippedMore"><source>PhotoSkippedMore</source><translation>and %1 more</translation></message>
    <message id="LoadingPhoto"><source>LoadingPhoto</source><translation>Loading %1</translation></message>
    <message id="PhotoListNoCapacityPro"><source>PhotoListNoCapacityPro</source><translation>This GIF already has 300 frames.</translation></message>
    <message id="PhotoListNoMoreCapacityProTip"><source>PhotoListNoMoreCapacityProTip</source><translation>A GIF of more than %1 frames becomes very large and slow to create. Add the remaining frames anyway?</translation></message>
    <message id="Continue"><source>Continue</source><translation>Continue</translation></message>
    <message id="Stop"><source>Stop</source><translation>Stop</translation></message>
    <message id="Play"><source>Play</source><translation>Play</translation></message>
    <message id="Pause"><source>Pause</source><translation>Pause</translation></message>
    <message id="SaveMessage"><source>SaveMessage</source><translation>Do you want to save the GIF before closing?</translation></message>
    <message id="Save"><source>Save</source><translation>Save</translation></message>
    <message id="Don't Save"><source>Don't Save</source><translation>Don't Save</translation></message>
    <message id="FrameMissing"><source>FrameMissing</source><translation>%1 — this picture can no longer be read (the file was moved, deleted or changed), so the frame is left out of the GIF.</translation></message>
    <message id="SaveTip"><source>SaveTip</source><translation>Your frames and changes will be lost if you don't save them.</translation></message>
    <message id="MenuFrames"><source>MenuFrames</source><translation>F&amp;rames</translation></message>
    <message id="AddPhotos"><source>AddPhotos</source><translation>Add &amp;Photos…</translation></message>
    <message id="AddVideo"><source>AddVideo</source><translation>Add &amp;Video…</translation></message>
    <message id="AddText"><source>AddText</source><translation>Add &amp;Text</translation></message>
    <message id="RemoveFrame"><source>RemoveFrame</source><translation>Remove Frame</translation></message>
    <message id="RemoveAll"><source>RemoveAll</source><translation>Remove All Frames</translation></message>
    <message id="Sticker"><source>Sticker</source><translation>Sticker</translation></message>
    <message id="Overlays"><source>Overlays</source><translation>Overlays</translation></message>
    <message id="Create"><source>Create</source><translation>Create GIF</translation></message>
    <message id="StartPhoto"><source>StartPhoto</source><translation>Photos</translation></message>
    <message id="StartVideo"><source>StartVideo</source><translation>Video</translation></message>
    <message id="PanelSettings"><source>PanelSettings</source><translation>Settings</translation></message>
    <message id="PanelEffects"><source>PanelEffects</source><translation>Effects</translation></message>
    <message id="PanelText"><source>PanelText</source><translation>Text</translation></message>
    <message id="MoveFrame"><source>MoveFrame</source><translation>Move the selected frame to the beginning, one place earlier, one place later or to the end</translation></message>
    <message id="PhotoFilter"><source>PhotoFilter</source><translation>Pictures</translation></message>
    <message id="MovieFilter"><source>MovieFilter</source><translation>Movies</translation></message>
</context>
</TS>
