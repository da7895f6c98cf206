#pragma once

class QWidget;

// The main window's place and size between runs, kept in the preferences under
// "kMainWindowGeometry". Restoring puts the window back where it was when that
// still fits a screen; otherwise (first run, a smaller screen now) its size is cut
// to the available screen area and it is centred there.
void ZGRestoreWindowGeometry(QWidget *window);
void ZGSaveWindowGeometry(const QWidget *window);
