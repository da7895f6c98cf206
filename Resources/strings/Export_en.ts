<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- English texts of GIF writing and export, looked up by key (the message id). -->
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="Creating GIF..."><source>Creating GIF...</source><translation>Creating GIF… %1%</translation></message>
    <message id="Optimizing..."><source>Optimizing...</source><translation>Optimizing colours…</translation></message>
    <message id="Create..."><source>Create...</source><translation>Writing GIF…</translation></message>
    <message id="SaveFailed"><source>SaveFailed</source><translation>The GIF “%1” could not be written.</translation></message>
    <message id="SaveFailedTip"><source>SaveFailedTip</source><translation>Check that the disk has free space and that the folder can be written to, then try again.</translation></message>
</context>
</TS>
