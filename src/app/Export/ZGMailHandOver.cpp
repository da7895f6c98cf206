/*
 * Starts xdg-email to open a new mail with the GIF attached, and reduces what happens to one
 * Result. A missing program or a failed start gives Failed; a normal exit with code 0 gives
 * HandedOver; any other exit gives Failed; and a process still running at the time limit gives
 * StillRunning. These outcomes race one another, and a shared one-shot wrapper lets only the first
 * reach done.
 */
#include "ZGMailHandOver.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <memory>

ZGMailHandOver::ZGMailHandOver(QObject *parent)
    : QObject(parent)
{
}

QStringList ZGMailHandOver::arguments(const QString &subject, const QString &body, const QString &attachment)
{
    // Subject, body and attachment go as separate arguments to the process, not through a shell,
    // so they need no quoting.
    return {QStringLiteral("--utf8"),    QStringLiteral("--subject"), subject,   QStringLiteral("--body"), body,
            QStringLiteral("--attach"), attachment};
}

void ZGMailHandOver::send(const QString &subject, const QString &body, const QString &attachment,
                          std::function<void(Result)> done)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty()) {
        // Even this failure is reported through the event loop, so done never runs inside send().
        QTimer::singleShot(0, this, [done] { done(Result::Failed); });
        return;
    }
    // The process may outlive this hand-over (some mail programs keep xdg-email
    // waiting while they run), so the application object keeps it until it ends.
    auto *process = new QProcess(QCoreApplication::instance());
    process->setProgram(program);
    process->setArguments(arguments(subject, body, attachment));
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    // The three handlers share done through this pointer, and exchange empties it on first use.
    // For example, StillRunning at 20000 ms followed by exit code 0 reports only StillRunning.
    auto finish = std::make_shared<std::function<void(Result)>>(std::move(done));
    const auto report = [finish](Result result) {
        if (*finish)
            std::exchange(*finish, nullptr)(result);
    };
    connect(process, &QProcess::finished, this, [process, report](int exitCode, QProcess::ExitStatus status) {
        report(status == QProcess::NormalExit && exitCode == 0 ? Result::HandedOver : Result::Failed);
        process->deleteLater();
    });
    connect(process, &QProcess::errorOccurred, this, [process, report](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            report(Result::Failed);
            process->deleteLater();
        }
    });
    QTimer::singleShot(m_timeLimitMs, this, [report] { report(Result::StillRunning); });
    process->start();
}
