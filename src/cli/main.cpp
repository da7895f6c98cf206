#include "ZGCliOptions.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    // Text overlays need fonts, which need a GUI application; no window is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString error;
    const auto command = ZGParseCliArguments(app.arguments().mid(1), &error);
    if (!command) {
        std::fprintf(stderr, "loopsmith-cli: %s\n\n%s", qPrintable(error), qPrintable(ZGCliUsage()));
        return 2;
    }
    std::fputs(qPrintable(ZGCliUsage()), command->kind == ZGCliCommand::Help ? stdout : stderr);
    return command->kind == ZGCliCommand::Help ? 0 : 1;
}
