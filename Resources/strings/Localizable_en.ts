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
</context>
</TS>
