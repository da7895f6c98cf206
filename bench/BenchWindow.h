#pragma once

#include <QSize>
#include <memory>

class QApplication;
class ZGAppDelegate;

// Launches the app as a user's start does (defaults before the delegate, appearance,
// the delegate's launch steps) with its main window at the given size.
std::unique_ptr<ZGAppDelegate> ZGLaunchBenchApp(QApplication &app, QSize windowSize);
