/*
 * Brings up the full app for a benchmark in a fixed order, resizes the main window last, and hands
 * the caller ownership of the delegate.
 */
#include "BenchWindow.h"

#include "App/ZGAppDelegate.h"
#include "Controls/ZGAppearance.h"
#include "MainWindow/ZGMainWindowController.h"

#include <QApplication>

std::unique_ptr<ZGAppDelegate> ZGLaunchBenchApp(QApplication &app, QSize windowSize)
{
    ZGAppDelegate::initialize();
    ZGApplyAppearance(app);
    auto delegate = std::make_unique<ZGAppDelegate>();
    delegate->applicationWillFinishLaunching();
    delegate->applicationDidFinishLaunching();
    delegate->mainWC()->resize(windowSize);
    return delegate;
}
