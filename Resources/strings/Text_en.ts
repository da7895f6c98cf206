<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- English texts of the text overlays, looked up by key (the message id). -->
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="DefaultNewText"><source>DefaultNewText</source><translation>Double-click to edit</translation></message>
</context>
</TS>
