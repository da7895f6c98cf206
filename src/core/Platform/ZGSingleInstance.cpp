#include "ZGSingleInstance.h"

#include "Platform/ZGBundleInfo.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <unistd.h>

namespace {

constexpr int kConnectTimeoutMs = 2000;
constexpr int kAnswerTimeoutMs = 5000;
// One request is a line of JSON; anything longer is not from us.
constexpr qsizetype kMaxRequestBytes = 1 << 20;

} // namespace

QString ZGSingleInstance::defaultServerName()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QLatin1Char('/') + ZGBundleInfoValue(QStringLiteral("CFBundleIdentifier")) + QLatin1Char('-')
           + QString::number(getuid()) + QStringLiteral(".socket");
}

ZGSingleInstance::ZGSingleInstance(const QString &serverName, QObject *parent)
    : QObject(parent)
    , m_name(serverName)
{
}

ZGSingleInstance::~ZGSingleInstance() = default;

bool ZGSingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

bool ZGSingleInstance::handOverOrListen(const QStringList &arguments)
{
    // Two starts at the same moment: the second waits until the first listens.
    QLockFile lock(m_name + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    const bool locked = lock.tryLock(kConnectTimeoutMs + kAnswerTimeoutMs);
    if (handOver(arguments))
        return true;
    listen();
    if (locked)
        lock.unlock();
    return false;
}

bool ZGSingleInstance::handOver(const QStringList &arguments)
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    // Nobody listens (no socket, or one left by a crashed instance).
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    socket.write(QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact) + '\n');
    if (!socket.waitForBytesWritten(kConnectTimeoutMs))
        return false;
    // The running instance reads the request even while it is busy; its answer only
    // confirms it, so a slow answer still counts as handed over.
    socket.waitForReadyRead(kAnswerTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool ZGSingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        // A socket file nobody answers on: left by an instance that crashed.
        QLocalServer::removeServer(m_name);
        if (!m_server->listen(m_name))
            return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
            readFrom(socket);
        }
    });
    return true;
}

void ZGSingleInstance::readFrom(QLocalSocket *socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxRequestBytes)
            socket->abort();
        return;
    }
    const QByteArray line = socket->readLine(kMaxRequestBytes);
    socket->write("ok\n");
    socket->flush();
    socket->disconnectFromServer();
    QStringList arguments;
    for (const QJsonValue &value : QJsonDocument::fromJson(line).array())
        arguments.append(value.toString());
    arguments.removeAll(QString());
    // Even a start without arguments is told, so the running window comes forward.
    emit argumentsReceived(arguments);
}
