// Build tool: runs a program with --help and writes its manual page, so that the
// page and the program's own help never disagree.
//   loopsmith-manpage PROGRAM NAME SUMMARY VERSION DATE SEE-ALSO OUT
#include "ZGManPage.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSaveFile>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 8) {
        std::fputs("usage: loopsmith-manpage PROGRAM NAME SUMMARY VERSION DATE SEE-ALSO OUT\n", stderr);
        return 2;
    }
    QProcess program;
    program.start(args.at(1), {QStringLiteral("--help")});
    if (!program.waitForFinished(60000) || program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0) {
        std::fprintf(stderr, "loopsmith-manpage: %s --help failed\n", qPrintable(args.at(1)));
        return 1;
    }
    const QString usage = QString::fromUtf8(program.readAllStandardOutput());
    const QString page = ZGManPageFromUsage(usage, {args.at(2), args.at(3), args.at(4), args.at(5), args.at(6)});
    QSaveFile out(args.at(7));
    if (!out.open(QIODevice::WriteOnly) || out.write(page.toUtf8()) < 0 || !out.commit()) {
        std::fprintf(stderr, "loopsmith-manpage: cannot write %s\n", qPrintable(args.at(7)));
        return 1;
    }
    return 0;
}
