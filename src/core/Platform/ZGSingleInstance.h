#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

// One running application per user: the first instance listens on a local socket;
// a later start hands its arguments (addresses and absolute file URLs) to it and
// ends. A socket left behind by an instance that crashed is taken over.
class ZGSingleInstance : public QObject
{
    Q_OBJECT

public:
    // <runtime folder>/<bundle identifier>-<user id>.socket: one per user, in the
    // user's own runtime folder (XDG_RUNTIME_DIR).
    static QString defaultServerName();

    explicit ZGSingleInstance(const QString &serverName = defaultServerName(), QObject *parent = nullptr);
    ~ZGSingleInstance() override;

    // Hands the arguments to the running instance, or else becomes the running
    // instance. True when they were handed over (this process should end); false
    // when this process now listens (or, failing that, runs on its own).
    bool handOverOrListen(const QStringList &arguments);
    [[nodiscard]] bool isListening() const;
    QString serverName() const { return m_name; }

signals:
    // Arguments a later start handed over (none when it had none).
    void argumentsReceived(const QStringList &arguments);

private:
    bool handOver(const QStringList &arguments);
    bool listen();
    void readFrom(QLocalSocket *socket);

    QString m_name;
    QLocalServer *m_server = nullptr;
};
