<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- English texts of GIF writing and export, looked up by key (the message id). -->
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="Creating GIF..."><source>Creating GIF...</source><translation>Creating GIF… %1%</translation></message>
    <message id="Optimizing..."><source>Optimizing...</source><translation>Optimizing colours…</translation></message>
    <message id="Create..."><source>Create...</source><translation>Writing GIF…</translation></message>
    <message id="Cancelling"><source>Cancelling</source><translation>Cancelling…</translation></message>
    <message id="SaveFailed"><source>SaveFailed</source><translation>The GIF “%1” could not be written.</translation></message>
    <message id="SaveFailedTip"><source>SaveFailedTip</source><translation>Check that the disk has free space and that the folder can be written to, then try again.</translation></message>
    <message id="GIFInfoLeftOut"><source>GIFInfoLeftOut</source><translation>%1 · plays %2 · %3 of %4 frames left out: their pictures can no longer be read</translation></message>
    <message id="CannotFitSize"><source>CannotFitSize</source><translation>This GIF can’t be made smaller than %1.</translation></message>
    <message id="CannotFitSizeTip"><source>CannotFitSizeTip</source><translation>Even with the strongest compression, the smallest frames and three frames in four left out, it is larger than the limit of %1. Nothing was written. Raise the limit, or use fewer frames or a smaller canvas.</translation></message>
    <message id="GIFInfo"><source>GIFInfo</source><translation>%1 · plays %2</translation></message>
    <message id="Untitled"><source>Untitled</source><translation>Untitled</translation></message>
    <message id="GIFFiles"><source>GIFFiles</source><translation>GIF images</translation></message>
    <message id="Close"><source>Close</source><translation>Close</translation></message>
    <message id="Unwritable"><source>Unwritable</source><translation>The GIF could not be saved as “%1”.</translation></message>
    <message id="UnwritableTip"><source>UnwritableTip</source><translation>Check that the folder can be written to and has free space, and that no folder has that name, then save again.</translation></message>
    <message id="SaveInfo"><source>SaveInfo</source><translation>The GIF was saved as “%1”.</translation></message>
    <message id="ShowInFolder"><source>ShowInFolder</source><translation>Show in Folder</translation></message>
    <message id="DontShowSaveInfo"><source>DontShowSaveInfo</source><translation>Do not show this again</translation></message>
    <message id="FailedShowFile"><source>FailedShowFile</source><translation>The file manager could not show </translation></message>
    <message id="PreferencesTitle"><source>PreferencesTitle</source><translation>Preferences</translation></message>
    <message id="RemindSave"><source>RemindSave</source><translation>Offer to show the GIF in its folder after saving</translation></message>
    <message id="MenuPreferences"><source>MenuPreferences</source><translation>Preferences…</translation></message>
</context>
</TS>
