#pragma once

// Runs the real loopsmith-cli program and collects how it ended.
#include <QProcess>
#include <QString>
#include <QStringList>

struct ZGCliRun
{
    int exitCode = -1;
    QString err;
};

inline ZGCliRun ZGRunCli(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(LOOPSMITH_CLI_PATH), args);
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}
