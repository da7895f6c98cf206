<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- English texts of the settings panel and the custom-size sheet, looked up by key (the message id). -->
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="SettingsTiming"><source>SettingsTiming</source><translation>Frame timing</translation></message>
    <message id="SettingsDelay"><source>SettingsDelay</source><translation>Delay</translation></message>
    <message id="SettingsFPS"><source>SettingsFPS</source><translation>Frames per second</translation></message>
    <message id="SettingsSequence"><source>SettingsSequence</source><translation>Playing order</translation></message>
    <message id="SequenceNormal"><source>SequenceNormal</source><translation>Normal</translation></message>
    <message id="SequenceReverse"><source>SequenceReverse</source><translation>Reverse</translation></message>
    <message id="SettingsCanvasSize"><source>SettingsCanvasSize</source><translation>Canvas size</translation></message>
    <message id="Landscape"><source>Landscape</source><translation>Landscape</translation></message>
    <message id="Portrait"><source>Portrait</source><translation>Portrait</translation></message>
    <message id="SettingsFillMode"><source>SettingsFillMode</source><translation>Fill mode</translation></message>
    <message id="Fill"><source>Fill</source><translation>Fill</translation></message>
    <message id="Fit"><source>Fit</source><translation>Fit</translation></message>
    <message id="Stretch"><source>Stretch</source><translation>Stretch</translation></message>
    <message id="SettingsFillColor"><source>SettingsFillColor</source><translation>Fill colour</translation></message>
    <message id="SettingsOptimized"><source>SettingsOptimized</source><translation>Optimise GIF quality</translation></message>
    <message id="SettingsInterframe"><source>SettingsInterframe</source><translation>Skip unchanged pixels</translation></message>
    <message id="SettingsInterframeTip"><source>SettingsInterframeTip</source><translation>Pixels that look the same as in the frame before are not stored again: much smaller GIFs from videos and still backgrounds</translation></message>
    <message id="SettingsLossy"><source>SettingsLossy</source><translation>Lossy: %1</translation></message>
    <message id="SettingsLossyTip"><source>SettingsLossyTip</source><translation>Trades small colour errors for a smaller file; 0 keeps every pixel</translation></message>
    <message id="SettingsLimitSize"><source>SettingsLimitSize</source><translation>Limit file size</translation></message>
    <message id="SettingsLimitSizeTip"><source>SettingsLimitSizeTip</source><translation>Finds the best-looking settings that fit; type a size such as 8 MB to add your own</translation></message>
    <message id="SettingsEstimate"><source>SettingsEstimate</source><translation>Expected size: about %1</translation></message>
    <message id="SettingsEstimating"><source>SettingsEstimating</source><translation>Working out the expected size…</translation></message>
    <message id="Manage Custom Sizes..."><source>Manage Custom Sizes...</source><translation>Manage Custom Sizes...</translation></message>
    <message id="CustomSizeTitle"><source>CustomSizeTitle</source><translation>Custom Sizes</translation></message>
    <message id="CustomSizeWidth"><source>CustomSizeWidth</source><translation>Width:</translation></message>
    <message id="CustomSizeHeight"><source>CustomSizeHeight</source><translation>Height:</translation></message>
    <message id="CustomSizeAdd"><source>CustomSizeAdd</source><translation>Add a custom size</translation></message>
    <message id="CustomSizeRemove"><source>CustomSizeRemove</source><translation>Remove the selected size</translation></message>
    <message id="InvalidSet"><source>InvalidSet</source><translation>Invalid size</translation></message>
    <message id="WarningPagesize"><source>WarningPagesize</source><translation>Width and height must each lie between %1 and %2 pixels.</translation></message>
    <message id="FileEmpty"><source>FileEmpty</source><translation>The name is empty</translation></message>
    <message id="FileEmptyTip"><source>FileEmptyTip</source><translation>Please give the size a name.</translation></message>
    <message id="WARNING"><source>WARNING</source><translation>Warning</translation></message>
    <message id="PagesizeNameExisting"><source>PagesizeNameExisting</source><translation>Another custom size already has this name.</translation></message>
    <message id="CustomSizeSaveFailed"><source>CustomSizeSaveFailed</source><translation>The custom sizes could not be saved</translation></message>
    <message id="CustomSizeSaveFailedTip"><source>CustomSizeSaveFailedTip</source><translation>They stay available until you quit, but will not be there at the next start.</translation></message>
</context>
</TS>
