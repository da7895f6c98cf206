<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- English texts of the video window and of reading movies, looked up by key (the message id). -->
<TS version="2.1" language="en">
<context>
    <message id="VideoNotAFile"><source>VideoNotAFile</source><translation>This is not a movie file.</translation></message>
    <message id="VideoUnreadable"><source>VideoUnreadable</source><translation>The movie cannot be read. It may be damaged or of a kind Loopsmith does not know.</translation></message>
    <message id="VideoNotAMovie"><source>VideoNotAMovie</source><translation>This file holds a still picture, not a movie. Add it as a photo instead.</translation></message>
    <message id="VideoNoTrack"><source>VideoNoTrack</source><translation>This file has no pictures to take frames from (no video track).</translation></message>
    <message id="VideoNoLength"><source>VideoNoLength</source><translation>This movie has no length.</translation></message>
    <message id="VideoCodecUnsupported"><source>VideoCodecUnsupported</source><translation>The movie is compressed in a way Loopsmith cannot decode.</translation></message>
    <message id="VideoCannotOpen"><source>VideoCannotOpen</source><translation>“%1” cannot be opened.</translation></message>
    <message id="FrameCount"><source>FrameCount</source><translation>%1 frames</translation></message>
    <message id="Extract..."><source>Extract...</source><translation>Extracting frames… %1%</translation></message>
    <message id="ClipDuration"><source>ClipDuration</source><translation>Clip: </translation></message>
    <message id="VideoWindowTitle"><source>VideoWindowTitle</source><translation>Choose a Clip</translation></message>
    <message id="VideoByCount"><source>VideoByCount</source><translation>By Count</translation></message>
    <message id="VideoByRate"><source>VideoByRate</source><translation>By Rate</translation></message>
    <message id="VideoFrames"><source>VideoFrames</source><translation>Frames:</translation></message>
    <message id="VideoPerSecond"><source>VideoPerSecond</source><translation>Frames per second:</translation></message>
    <message id="VideoAddFrames"><source>VideoAddFrames</source><translation>Add Frames</translation></message>
    <message id="VideoCancel"><source>VideoCancel</source><translation>Cancel</translation></message>
    <message id="VideoClipStartTip"><source>VideoClipStartTip</source><translation>Start the clip here ([)</translation></message>
    <message id="VideoClipEndTip"><source>VideoClipEndTip</source><translation>End the clip here (])</translation></message>
    <message id="VideoClipPlayTip"><source>VideoClipPlayTip</source><translation>Play the clip (P)</translation></message>
    <message id="VideoMuteTip"><source>VideoMuteTip</source><translation>Sound on or off (M)</translation></message>
    <message id="VideoStepBackTip"><source>VideoStepBackTip</source><translation>Ten frames back (Left)</translation></message>
    <message id="VideoPlayPauseTip"><source>VideoPlayPauseTip</source><translation>Play or pause (Space)</translation></message>
    <message id="VideoStepForwardTip"><source>VideoStepForwardTip</source><translation>Ten frames on (Right)</translation></message>
    <message id="VideoNoFrames"><source>VideoNoFrames</source><translation>No frames could be taken from “%1”.</translation></message>
</context>
</TS>
