/*
 * Implements the recording HTTP server. The constructor accepts loopback connections, and readFrom
 * turns each socket's bytes into ZGRecordedRequest entries and answers each one. waitForRequests
 * spins a local event loop, which readFrom quits once enough requests are in.
 */
#include "ZGCollectServer.h"

#include "ZGHttpRequest.h"

#include <QTcpSocket>
#include <QTimer>

QList<std::pair<QString, QString>> ZGRecordedRequest::fields() const
{
    // The body bytes are widened as Latin-1, then QUrlQuery percent-decodes each name and value.
    return QUrlQuery(QString::fromLatin1(body)).queryItems(QUrl::FullyDecoded);
}

QString ZGRecordedRequest::field(const QString &name) const
{
    return QUrlQuery(QString::fromLatin1(body)).queryItemValue(name, QUrl::FullyDecoded);
}

ZGCollectServer::ZGCollectServer()
{
    // No port is given, so the system picks a free one, and url() reads it back.
    m_server.listen(QHostAddress::LocalHost);
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [this, socket] { readFrom(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                m_buffers.remove(socket);
                socket->deleteLater();
            });
        }
    });
}

QUrl ZGCollectServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/collect").arg(m_server.serverPort()));
}

bool ZGCollectServer::waitForRequests(qsizetype count, int timeoutMs)
{
    // Returns at once, without running the loop, when enough requests are already recorded.
    if (m_requests.size() < count) {
        QEventLoop loop;
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        m_waiting = &loop;
        m_wanted = count;
        loop.exec();
        m_waiting = nullptr;
    }
    return m_requests.size() >= count;
}

void ZGCollectServer::readFrom(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    // This loops so that several requests arriving in one read are each recorded and answered.
    while (const std::optional<ZGHttpRequest> http = ZGTakeHttpRequest(buffer)) {
        const ZGRecordedRequest request{http->method, http->target, http->headers, http->body};
        m_requests.append(request);
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
        if (m_waiting && m_requests.size() >= m_wanted)
            m_waiting->quit();
    }
}
