#include "App/ZGAppArguments.h"
#include "App/ZGAppDelegate.h"
#include "App/ZGScreenFit.h"
#include "Controls/ZGAppearance.h"

#include "Platform/ZGBundleInfo.h"
#include "Platform/ZGLibraryVersions.h"
#include "Platform/ZGPictureMemory.h"
#include "Platform/ZGSingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QUrl>
#include <cstdio>

int main(int argc, char **argv)
{
    ZGReturnLargeBuffersToTheSystem();
    // Help, version and bad usage are answered before anything needs a display.
    QStringList rawArguments;
    for (int i = 1; i < argc; ++i)
        rawArguments.append(QString::fromLocal8Bit(argv[i]));
    const ZGAppArguments arguments = ZGParseAppArguments(rawArguments);
    switch (arguments.action) {
    case ZGAppArguments::Help:
        std::fputs(qPrintable(ZGAppUsage()), stdout);
        return 0;
    case ZGAppArguments::Version:
        std::fputs(qPrintable(ZGVersionText(QStringLiteral("loopsmith"))), stdout);
        return 0;
    case ZGAppArguments::BadUsage:
        std::fprintf(stderr, "loopsmith: %s\nTry 'loopsmith --help' for more information.\n",
                     qPrintable(arguments.error));
        return 2;
    case ZGAppArguments::Run:
        break;
    }

    // Preference defaults come before any other application code.
    ZGAppDelegate::initialize();

    QApplication app(argc, argv);
    ZGApplyAppearance(app);
    QApplication::setWindowIcon(QIcon::fromTheme(ZGBundleInfoValue(QStringLiteral("CFBundleIdentifier")),
                                                 QIcon(QStringLiteral(":/about/icon.svg"))));
    // No dialog grows past the screen, however small the screen is.
    ZGScreenFitter screenFitter;
    app.installEventFilter(&screenFitter);
    QApplication::setApplicationName(ZGBundleInfoValue(QStringLiteral("CFBundleName")));
    QApplication::setApplicationVersion(ZGBundleInfoValue(QStringLiteral("CFBundleShortVersionString")));
    // Matches the installed desktop entry (named after the application id), so docks
    // show the right icon.
    QApplication::setDesktopFileName(ZGBundleInfoValue(QStringLiteral("CFBundleIdentifier")));

    // One running instance per user: a later start hands its files and addresses
    // (the Tumblr sign-in callback among them) to it and ends.
    // Files from a file manager or a shell (plain paths or file: addresses, as the
    // desktop entry's %U passes them), made absolute here.
    const QList<QUrl> urls = ZGAppDelegate::urlsFromArguments(arguments.files, QDir::currentPath());
    QStringList handed;
    for (const QUrl &url : urls)
        handed.append(url.toString(QUrl::FullyEncoded));
    ZGSingleInstance instance;
    if (instance.handOverOrListen(handed))
        return 0;

    ZGAppDelegate delegate;
    delegate.listenForHandOvers(&instance);
    delegate.applicationWillFinishLaunching();
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, &ZGAppDelegate::applicationWillTerminate);
    delegate.applicationDidFinishLaunching();

    delegate.openURLs(urls);
    return app.exec();
}
