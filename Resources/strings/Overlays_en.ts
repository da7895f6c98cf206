<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- English texts of the sticker picker, looked up by key (the message id). -->
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="AddFromFile"><source>AddFromFile</source><translation>Add a Picture from a File…</translation></message>
</context>
</TS>
