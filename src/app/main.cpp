#include "App/ZGAppDelegate.h"
#include "Controls/ZGAppearance.h"

#include "Platform/ZGBundleInfo.h"
#include "Platform/ZGSingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QUrl>

int main(int argc, char **argv)
{
    // Preference defaults come before any other application code.
    ZGAppDelegate::initialize();

    QApplication app(argc, argv);
    ZGApplyAppearance(app);
    QApplication::setApplicationName(ZGBundleInfoValue(QStringLiteral("CFBundleName")));
    QApplication::setApplicationVersion(ZGBundleInfoValue(QStringLiteral("CFBundleShortVersionString")));
    // Matches the installed loopsmith.desktop, so docks show the right icon.
    QApplication::setDesktopFileName(QStringLiteral("loopsmith"));

    // One running instance per user: a later start hands its files and addresses
    // (the Tumblr sign-in callback among them) to it and ends.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    QStringList handed;
    for (const QUrl &url : ZGAppDelegate::urlsFromArguments(arguments, QDir::currentPath()))
        handed.append(url.toString(QUrl::FullyEncoded));
    ZGSingleInstance instance;
    if (instance.handOverOrListen(handed))
        return 0;

    ZGAppDelegate delegate;
    delegate.listenForHandOvers(&instance);
    delegate.applicationWillFinishLaunching();
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, &ZGAppDelegate::applicationWillTerminate);
    delegate.applicationDidFinishLaunching();

    delegate.openURLs(ZGAppDelegate::urlsFromArguments(arguments, QDir::currentPath()));
    return app.exec();
}
