/*
 * Serves a fake OAuth and blog API over local HTTP. Each accepted socket gets a byte buffer, and
 * readFrom appends to it and takes off every complete request. It splits out the path, the OAuth
 * header and the form or multipart fields, recomputes the signature with the consumer secret and
 * whichever token secret this server issued, records the request and answers it. answerFor picks
 * the reply by exact path, then a wildcard for blog posts, else 404, and answer sends it at once,
 * after a delay or not at all. Tests read the record back or block on it with waitForRequests.
 */
#include "ZGFakeTumblr.h"

#include "ZGHttpRequest.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

namespace {

// Only headers starting with "OAuth " are read. Each comma-separated key=value has its quotes
// stripped and both sides percent-decoded, so oauth_token="a%20b" becomes ("oauth_token", "a b").
// Items without '=' are skipped, and a missing header gives an empty list.
ZGOAuthParameters parseAuthorization(const QByteArray &header)
{
    ZGOAuthParameters pairs;
    if (!header.startsWith("OAuth "))
        return pairs;
    for (QByteArray item : header.mid(6).split(',')) {
        item = item.trimmed();
        const qsizetype equals = item.indexOf('=');
        if (equals < 0)
            continue;
        QByteArray value = item.mid(equals + 1);
        if (value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        pairs.append({QUrl::fromPercentEncoding(item.left(equals)), QUrl::fromPercentEncoding(value)});
    }
    return pairs;
}

// The parts of a multipart/form-data body: name, file name and content.
void parseMultipart(ZGFakeRequest &request)
{
    const QByteArray type = request.headers.value("content-type");
    const qsizetype at = type.indexOf("boundary=");
    if (at < 0)
        return;
    // The boundary runs from just after "boundary=" (9 characters) to the end of the header, with
    // surrounding quotes dropped.
    QByteArray boundary = type.mid(at + 9);
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray delimiter = "--" + boundary;
    qsizetype position = request.body.indexOf(delimiter);
    while (position >= 0) {
        // Content starts after the delimiter and its CRLF, and the part ends at the CRLF before
        // the next delimiter; the closing "--boundary--" has no successor, so it ends the loop.
        const qsizetype start = position + delimiter.size() + 2;
        const qsizetype next = request.body.indexOf("\r\n" + delimiter, start);
        if (next < 0)
            break;
        const QByteArray part = request.body.mid(start, next - start);
        const qsizetype headerEnd = part.indexOf("\r\n\r\n");
        const QByteArray headers = part.left(headerEnd);
        const QByteArray content = part.mid(headerEnd + 4);
        // Extracts a quoted parameter, so name="caption" gives caption; gives an empty array when
        // the key is absent.
        const auto quoted = [&headers](const QByteArray &key) {
            const qsizetype i = headers.indexOf(key + "=\"");
            if (i < 0)
                return QByteArray();
            const qsizetype from = i + key.size() + 2;
            return headers.mid(from, headers.indexOf('"', from) - from);
        };
        const QByteArray name = quoted("name");
        // The part named "data" is the uploaded file; every other part becomes a text field, in
        // order.
        if (name == "data") {
            request.dataPart = content;
            request.dataFileName = QString::fromUtf8(quoted("filename"));
        } else {
            request.fields.append({QString::fromUtf8(name), QString::fromUtf8(content)});
        }
        // Adding 2 skips the CRLF, so the next search starts on the delimiter itself.
        position = next + 2;
    }
}

} // namespace

ZGFakeTumblr::ZGFakeTumblr()
{
    // No port is given, so the system picks a free one, which url and readFrom read back.
    m_server.listen(QHostAddress::LocalHost);
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            // The socket is the context of both connections, so they go away when the socket is
            // deleted; its buffer is dropped at disconnect.
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { readFrom(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                m_buffers.remove(socket);
                socket->deleteLater();
            });
        }
    });
    // The token answers hand out the fixed request and access pairs, which readFrom later uses to
    // verify signatures.
    setAnswer("/oauth/request_token",
              {200, QByteArray("oauth_token=") + kRequestToken + "&oauth_token_secret=" + kRequestSecret
                        + "&oauth_callback_confirmed=true",
               "application/x-www-form-urlencoded"});
    setAnswer("/oauth/access_token",
              {200, QByteArray("oauth_token=") + kAccessToken + "&oauth_token_secret=" + kAccessSecret,
               "application/x-www-form-urlencoded"});
    setBlogs({QStringLiteral("first-blog")});
}

ZGFakeTumblr::~ZGFakeTumblr()
{
    // Accepted sockets are children of the server; their connections are cut before the members
    // are destroyed, so no readyRead or disconnected handler runs against this object while it is
    // torn down.
    for (QTcpSocket *socket : m_server.findChildren<QTcpSocket *>())
        socket->disconnect();
}

ZGTumblrService ZGFakeTumblr::service() const
{
    ZGTumblrService service;
    service.requestTokenURL = url(QStringLiteral("/oauth/request_token"));
    service.authorizeURL = url(QStringLiteral("/oauth/authorize"));
    service.accessTokenURL = url(QStringLiteral("/oauth/access_token"));
    service.apiURL = url(QStringLiteral("/v2"));
    service.consumerKey = QString::fromLatin1(kConsumerKey);
    service.consumerSecret = QString::fromLatin1(kConsumerSecret);
    return service;
}

QUrl ZGFakeTumblr::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

void ZGFakeTumblr::setAnswer(const QByteArray &path, const ZGFakeAnswer &answer)
{
    m_answers.insert(path, answer);
}

void ZGFakeTumblr::setBlogs(const QStringList &names)
{
    QJsonArray blogs;
    for (const QString &name : names)
        blogs.append(QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("title"), name.toUpper()}});
    const QJsonObject answer{
        {QStringLiteral("meta"), QJsonObject{{QStringLiteral("status"), 200}, {QStringLiteral("msg"), QStringLiteral("OK")}}},
        {QStringLiteral("response"),
         QJsonObject{{QStringLiteral("user"), QJsonObject{{QStringLiteral("name"), QStringLiteral("someone")},
                                                          {QStringLiteral("blogs"), blogs}}}}}};
    // The body replaces any earlier user/info answer. Each blog appears as a name with an
    // upper-cased title under response.user.
    setAnswer("/v2/user/info", {200, QJsonDocument(answer).toJson(QJsonDocument::Compact)});
}

QList<ZGFakeRequest> ZGFakeTumblr::requestsTo(const QByteArray &path) const
{
    QList<ZGFakeRequest> found;
    for (const ZGFakeRequest &request : m_requests) {
        if (request.path == path)
            found.append(request);
    }
    return found;
}

bool ZGFakeTumblr::waitForRequests(qsizetype count, int timeoutMs)
{
    QEventLoop loop;
    QTimer timer;
    // Polls every 10 ms. The single shot ends the loop at timeoutMs either way, and the loop is
    // skipped if enough requests already arrived.
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        if (m_requests.size() >= count)
            loop.quit();
    });
    timer.start(10);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (m_requests.size() < count)
        loop.exec();
    return m_requests.size() >= count;
}

ZGFakeAnswer ZGFakeTumblr::answerFor(const QByteArray &path) const
{
    if (m_answers.contains(path))
        return m_answers.value(path);
    if (path.startsWith("/v2/blog/") && path.endsWith("/post"))
        return m_answers.value("/v2/blog/*/post",
                               {201, R"({"meta":{"status":201,"msg":"Created"},"response":{"id":12345}})"});
    return {404, R"({"meta":{"status":404,"msg":"Not Found"},"response":[]})"};
}

void ZGFakeTumblr::readFrom(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    // Loops because one read can hold several pipelined requests; an incomplete request stays in
    // the buffer until the next readyRead.
    while (const std::optional<ZGHttpRequest> http = ZGTakeHttpRequest(buffer)) {
        ZGFakeRequest request;
        request.method = http->method;
        const QByteArray target = http->target;
        // The path drops the query, but the full target still goes into the URL that is signed
        // below.
        request.path = target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
        request.headers = http->headers;
        request.body = http->body;
        request.oauth = parseAuthorization(request.headers.value("authorization"));
        if (request.headers.value("content-type").startsWith("multipart/form-data"))
            parseMultipart(request);
        else if (request.headers.value("content-type").startsWith("application/x-www-form-urlencoded"))
            request.fields = ZGOAuthParseForm(request.body);
        // The signature is checked against the secrets this service handed out.
        const QString token = ZGOAuthValue(request.oauth, QStringLiteral("oauth_token"));
        // Stays empty for an unknown or absent token, as when the first token is requested.
        QString tokenSecret;
        if (token == QLatin1String(kRequestToken))
            tokenSecret = QString::fromLatin1(kRequestSecret);
        else if (token == QLatin1String(kAccessToken))
            tokenSecret = QString::fromLatin1(kAccessSecret);
        // The signed set is the form fields plus every OAuth parameter except the signature
        // itself; a request without a signature is never valid.
        ZGOAuthParameters signedParameters = request.fields;
        QString signature;
        for (const auto &pair : request.oauth) {
            if (pair.first == QLatin1String("oauth_signature"))
                signature = pair.second;
            else
                signedParameters.append(pair);
        }
        const QUrl fullURL(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()) + QString::fromLatin1(target));
        request.signatureValid =
            !signature.isEmpty()
            && ZGOAuthSignature(ZGOAuthSignatureBaseString(request.method, fullURL, signedParameters),
                                QString::fromLatin1(kConsumerSecret), tokenSecret)
                   == signature.toLatin1();
        m_requests.append(request);
        answer(socket, request);
    }
}

void ZGFakeTumblr::answer(QTcpSocket *socket, const ZGFakeRequest &request)
{
    const ZGFakeAnswer answer = answerFor(request.path);
    // The request is already recorded, and the client is left waiting for a reply that does not
    // come.
    if (answer.never)
        return;
    const QByteArray reply = "HTTP/1.1 " + QByteArray::number(answer.status) + " Answer\r\nContent-Type: "
                             + answer.contentType + "\r\nContent-Length: " + QByteArray::number(answer.body.size())
                             + "\r\n\r\n" + answer.body;
    if (answer.delayMs <= 0) {
        socket->write(reply);
        return;
    }
    // Writing is skipped if the socket was deleted before the delay ran out.
    QTimer::singleShot(answer.delayMs, socket, [socket = QPointer<QTcpSocket>(socket), reply] {
        if (socket)
            socket->write(reply);
    });
}
