#include "ZGCliMake.h"
#include "ZGCliOptions.h"

#include "Platform/ZGLibraryVersions.h"
#include "Platform/ZGPictureMemory.h"

#include <QGuiApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// What was printed must have arrived: a full disk behind stdout is a failure, not
// a listing shown.
int finishOutput(int code)
{
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return code;
    std::fprintf(stderr, "loopsmith-cli: cannot write the output: %s\n", std::strerror(errno));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    ZGReturnLargeBuffersToTheSystem();
    // Our options are read from argv before Qt sees it: Qt would take options such as
    // --reverse for itself. The application gets the program name only.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    QString error;
    const auto command = ZGParseCliArguments(args, &error);
    if (!command) {
        std::fprintf(stderr, "loopsmith-cli: %s\nTry 'loopsmith-cli --help' for more information.\n",
                     qPrintable(error));
        return 2;
    }
    // Help and version are answered before any GUI machinery starts.
    switch (command->kind) {
    case ZGCliCommand::Help:
        std::fputs(qPrintable(command->helpTopic.isEmpty() ? ZGCliUsage() : ZGCliCommandUsage(command->helpTopic)),
                   stdout);
        return finishOutput(0);
    case ZGCliCommand::Version:
        std::fputs(qPrintable(ZGVersionText(QStringLiteral("loopsmith-cli"))), stdout);
        return finishOutput(0);
    case ZGCliCommand::Make:
    case ZGCliCommand::Effects:
        break;
    }
    // Text overlays need fonts, which need a GUI application; no window is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    return command->kind == ZGCliCommand::Make ? ZGRunMake(command->make, stderr)
                                               : finishOutput(ZGRunEffects(stdout, stderr));
}
