#include "App/ZGAppDelegate.h"
#include "Controls/ZGAppearance.h"

#include "Platform/ZGBundleInfo.h"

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

    ZGAppDelegate delegate;
    delegate.applicationWillFinishLaunching();
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, &ZGAppDelegate::applicationWillTerminate);
    delegate.applicationDidFinishLaunching();

    // Files from a file manager or a shell (plain paths or file: addresses, as the
    // desktop entry's %U passes them).
    QList<QUrl> urls;
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    for (const QString &argument : arguments)
        urls.append(QUrl::fromUserInput(argument, QDir::currentPath(), QUrl::AssumeLocalFile));
    delegate.openURLs(urls);
    return app.exec();
}
