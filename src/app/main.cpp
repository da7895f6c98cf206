#include "App/ZGAppDelegate.h"

#include "Platform/ZGBundleInfo.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // Preference defaults come before any other application code.
    ZGAppDelegate::initialize();

    QApplication app(argc, argv);
    QApplication::setApplicationName(ZGBundleInfoValue(QStringLiteral("CFBundleName")));
    QApplication::setApplicationVersion(ZGBundleInfoValue(QStringLiteral("CFBundleShortVersionString")));
    QApplication::setDesktopFileName(QStringLiteral("org.loopsmith.Loopsmith"));

    ZGAppDelegate delegate;
    delegate.applicationWillFinishLaunching();
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, &ZGAppDelegate::applicationWillTerminate);
    delegate.applicationDidFinishLaunching();
    return app.exec();
}
