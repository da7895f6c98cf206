#pragma once

#include <QByteArray>
#include <QEventLoop>
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>

class QTcpSocket;

// One HTTP request as the collection server saw it.
struct ZGRecordedRequest
{
    QByteArray method;
    QByteArray path;
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;

    // The body decoded the way the service reads a form: name and value pairs in order.
    QList<std::pair<QString, QString>> fields() const;
    QString field(const QString &name) const;
};

// A tiny HTTP server on 127.0.0.1 that records every request and answers 200 with
// an empty body, keeping connections open between requests.
class ZGCollectServer
{
public:
    ZGCollectServer();

    QUrl url() const; // http://127.0.0.1:<port>/collect
    const QList<ZGRecordedRequest> &requests() const { return m_requests; }
    // Runs the event loop until at least count requests arrived or timeoutMs passed.
    bool waitForRequests(qsizetype count, int timeoutMs = 5000);

private:
    void readFrom(QTcpSocket *socket);

    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<ZGRecordedRequest> m_requests;
    QEventLoop *m_waiting = nullptr;
    qsizetype m_wanted = 0;
    // Last, so that its sockets close while the buffers they touch still exist.
    QTcpServer m_server;
};
