<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- English texts of the About box, the offline user guide and the messages shown
     when an address or a folder cannot be opened. -->
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="MenuAbout"><source>MenuAbout</source><translation>&amp;About %1</translation></message>
    <message id="AboutTitle"><source>AboutTitle</source><translation>About %1</translation></message>
    <message id="AboutVersion"><source>AboutVersion</source><translation>Version %1</translation></message>
    <message id="AboutSummary"><source>AboutSummary</source><translation>Turns photos or a video clip into an animated GIF.</translation></message>
    <message id="AboutLicense"><source>AboutLicense</source><translation>Free software under the GNU General Public License, version 3 or later (GPL-3.0-or-later). There is no warranty.</translation></message>
    <message id="AboutLibraries"><source>AboutLibraries</source><translation>Libraries</translation></message>
    <message id="AboutAttribution"><source>AboutAttribution</source><translation>Artwork</translation></message>
    <message id="Close"><source>Close</source><translation>Close</translation></message>
    <message id="UserGuideTitle"><source>UserGuideTitle</source><translation>%1 User Guide</translation></message>
    <message id="FailedOpenURLTip"><source>FailedOpenURLTip</source><translation>No web browser answered. Copy this address into one:</translation></message>
    <message id="CopyAddress"><source>CopyAddress</source><translation>Copy Address</translation></message>
    <message id="FailedShowFolder"><source>FailedShowFolder</source><translation>Its folder could not be opened either. Copy the path into a file manager to find the GIF.</translation></message>
    <message id="CopyPath"><source>CopyPath</source><translation>Copy Path</translation></message>
</context>
</TS>
