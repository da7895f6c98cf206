#include "ZGCliMake.h"
#include "ZGCliOptions.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    // Text overlays need fonts, which need a GUI application; no window is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Our options are read from argv before Qt sees it: Qt would take options such as
    // --reverse for itself. The application gets the program name only.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    QString error;
    const auto command = ZGParseCliArguments(args, &error);
    if (!command) {
        std::fprintf(stderr, "loopsmith-cli: %s\n\n%s", qPrintable(error), qPrintable(ZGCliUsage()));
        return 2;
    }
    switch (command->kind) {
    case ZGCliCommand::Make:
        return ZGRunMake(command->make, stderr);
    case ZGCliCommand::Effects:
        return ZGRunEffects(stdout);
    case ZGCliCommand::Help:
        break;
    }
    std::fputs(qPrintable(ZGCliUsage()), stdout);
    return 0;
}
