#pragma once

// The application launched as at start-up, its main window shown active at a size.
#include "App/ZGAppDelegate.h"
#include "MainWindow/ZGMainWindowController.h"

#include <QTest>

// The delegate's main window once active; null when it never became so.
inline ZGMainWindowController *ZGLaunchMainWindow(ZGAppDelegate &delegate, QSize size)
{
    delegate.applicationWillFinishLaunching();
    delegate.applicationDidFinishLaunching();
    ZGMainWindowController *window = delegate.mainWC();
    window->resize(size);
    window->activateWindow();
    return QTest::qWaitForWindowActive(window) ? window : nullptr;
}
