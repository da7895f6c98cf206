#pragma once

// Runs the real loopsmith-cli program and collects how it ended.
#include <QProcess>
#include <QString>
#include <QStringList>

struct ZGCliRun
{
    int exitCode = -1;
    QString err;
    QString out;
};

// program: another copy of the tool; environment: the process's own when empty.
inline ZGCliRun ZGRunCli(const QStringList &args, const QString &program = QStringLiteral(LOOPSMITH_CLI_PATH),
                         const QProcessEnvironment &environment = QProcessEnvironment())
{
    QProcess process;
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.start(program, args);
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError()), QString::fromUtf8(process.readAllStandardOutput())};
}
