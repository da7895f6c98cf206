<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- English texts of the application, looked up by key (the message id). -->
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="OK"><source>OK</source><translation>OK</translation></message>
    <message id="Cancel"><source>Cancel</source><translation>Cancel</translation></message>
    <message id="Rate"><source>Rate</source><translation>Enjoying %1?</translation></message>
    <message id="RateTip"><source>RateTip</source><translation>If you like %1, please take a moment to rate it. It helps a small team keep making it better. Thank you!</translation></message>
    <message id="RateNow"><source>RateNow</source><translation>Rate Now</translation></message>
    <message id="NoRate"><source>NoRate</source><translation>No, Thanks</translation></message>
    <message id="RateLater"><source>RateLater</source><translation>Remind Me Later</translation></message>
    <message id="FailedOpenURL"><source>FailedOpenURL</source><translation>The web page could not be opened.</translation></message>
    <message id="MenuFile"><source>MenuFile</source><translation>&amp;File</translation></message>
    <message id="MenuQuit"><source>MenuQuit</source><translation>&amp;Quit</translation></message>
    <message id="MenuHelp"><source>MenuHelp</source><translation>&amp;Help</translation></message>
    <message id="MenuHelpContents"><source>MenuHelpContents</source><translation>Loopsmith Help</translation></message>
    <message id="MenuSupport"><source>MenuSupport</source><translation>Support</translation></message>
    <message id="MenuVisitUs"><source>MenuVisitUs</source><translation>Visit Our Website</translation></message>
    <message id="MenuFeedback"><source>MenuFeedback</source><translation>Send Feedback</translation></message>
    <message id="MenuShareFacebook"><source>MenuShareFacebook</source><translation>Share on Facebook</translation></message>
    <message id="MenuRate"><source>MenuRate</source><translation>Rate Loopsmith</translation></message>
    <message id="StartTip"><source>StartTip</source><translation>Drop photos here to start a GIF</translation></message>
</context>
</TS>
