/*
 * Talks to Tumblr over QNetworkAccessManager with OAuth 1.0a signed requests. Every request goes
 * through send, which signs it with the consumer pair plus a given token pair, starts it, records
 * it in m_running and has it delete itself when finished. Sign-in is a chain: authenticate gets a
 * request token and opens the browser, handleOpenURL checks the callback against m_pendingAuth,
 * and exchangeVerifier trades the verifier for the access token. failAuthentication ends that
 * chain with the caller's callback, an empty error meaning success. userInfo and photo use the
 * stored access token, and cancelAllOperations silences every pending callback.
 */
#include "ZGTumblrClient.h"

#include "Platform/ZGBundleInfo.h"
#include "Platform/ZGStrings.h"
#include "Sharing/ZGTumblrAnswers.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrlQuery>

namespace {

// Each name and value is encoded as for signatures, so a space is sent as %20, the same bytes the
// signature covered.
QByteArray formBody(const ZGOAuthParameters &fields)
{
    QByteArray body;
    for (const auto &[name, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        body += ZGOAuthPercentEncode(name) + '=' + ZGOAuthPercentEncode(value);
    }
    return body;
}

// What the service answered; nothing for a request that ended without an answer.
QByteArray answerOf(QNetworkReply *reply)
{
    // A reply that is no longer open, such as an aborted one, gives an empty body, which the
    // callers treat as carrying no service message.
    return reply->isOpen() ? reply->readAll() : QByteArray();
}

// Calls back on the next turn of the event loop, as a network answer would.
void later(QObject *context, std::function<void()> call)
{
    // The context drops the call if the client is destroyed before the event loop turns.
    QTimer::singleShot(0, context, std::move(call));
}

} // namespace

ZGTumblrService ZGTumblrService::fromBundleInfo()
{
    ZGTumblrService service;
    service.requestTokenURL = QUrl(ZGBundleInfoValue(QStringLiteral("TumblrRequestTokenURL")));
    service.authorizeURL = QUrl(ZGBundleInfoValue(QStringLiteral("TumblrAuthorizeURL")));
    service.accessTokenURL = QUrl(ZGBundleInfoValue(QStringLiteral("TumblrAccessTokenURL")));
    service.apiURL = QUrl(ZGBundleInfoValue(QStringLiteral("TumblrAPIURL")));
    service.consumerKey = ZGBundleInfoValue(QStringLiteral("TumblrConsumerKey"));
    service.consumerSecret = ZGBundleInfoValue(QStringLiteral("TumblrConsumerSecret"));
    return service;
}

QString ZGTumblrErrorForReply(QNetworkReply *reply, const QByteArray &body)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A 2xx status alone is not enough: a reply with a network error is reported even when a
    // status arrived.
    if (status >= 200 && status < 300 && reply->error() == QNetworkReply::NoError)
        return {};
    QString message;
    // 401, 403 and 429 get their own messages; any other HTTP status, e.g. 500, gets a generic one
    // with the number. Status 0 means no HTTP answer arrived, so the network error picks the text.
    if (status == 401)
        message = ZGLocalizedString("TumblrUnauthorized");
    else if (status == 403)
        message = ZGLocalizedString("TumblrForbidden");
    else if (status == 429)
        message = ZGLocalizedString("TumblrRateLimited");
    else if (status > 0)
        message = ZGLocalizedString("TumblrServiceError").arg(status);
    else if (reply->error() == QNetworkReply::OperationCanceledError
             || reply->error() == QNetworkReply::TimeoutError)
        // Requests the user stops are never reported, so a cancelled one timed out.
        message = ZGLocalizedString("TumblrTimedOut");
    else
        message = ZGLocalizedString("TumblrNetworkError").arg(reply->errorString());
    const QString detail = ZGTumblrServiceMessage(body);
    // The service's own detail, when present, follows in parentheses: "<message> (<detail>)".
    return detail.isEmpty() ? message : message + QStringLiteral(" (") + detail + QLatin1Char(')');
}

// The manager is owned through unique_ptr rather than parented, so it lives as long as the client.
// Only the consumer pair is copied into the credentials here; setToken fills in the token pair
// later.
ZGTumblrClient::ZGTumblrClient(const ZGTumblrService &service, QObject *parent)
    : QObject(parent)
    , m_service(service)
    , m_openBrowser([](const QUrl &url) { return QDesktopServices::openUrl(url); })
    , m_manager(std::make_unique<QNetworkAccessManager>())
{
    m_credentials.consumerKey = service.consumerKey;
    m_credentials.consumerSecret = service.consumerSecret;
}

ZGTumblrClient::~ZGTumblrClient()
{
    // Replies are disconnected and aborted first, so none of their handlers runs while the client
    // is torn down.
    cancelAllOperations();
}

void ZGTumblrClient::setToken(const QString &token, const QString &tokenSecret)
{
    m_credentials.token = token;
    m_credentials.tokenSecret = tokenSecret;
}

QNetworkReply *ZGTumblrClient::send(const QByteArray &method, const QUrl &url, const ZGOAuthParameters &formFields,
                                    const ZGOAuthParameters &protocol, const QString &tokenSecret,
                                    const QString &token, QHttpMultiPart *multipart)
{
    // The consumer pair is reused, but the token pair comes from the caller: empty for the request
    // token, the request token during the exchange, the access token for API calls.
    ZGOAuthCredentials credentials = m_credentials;
    credentials.token = token;
    credentials.tokenSecret = tokenSecret;
    QNetworkRequest request(url);
    // The timeout is read per request, so a changed value applies only to requests started
    // afterwards.
    request.setTransferTimeout(m_timeoutMs);
    request.setRawHeader("Authorization", ZGOAuthAuthorizationHeader(method, url, formFields, credentials, protocol));
    QNetworkReply *reply = nullptr;
    // A GET has no body, so formFields only enter the signature; with a multipart the fields
    // travel inside it and formBody is not used.
    if (method == "GET") {
        reply = m_manager->get(request);
    } else if (multipart) {
        reply = m_manager->post(request, multipart);
    } else {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        reply = m_manager->post(request, formBody(formFields));
    }
    // m_running holds QPointers, so a deleted reply turns into a null entry rather than a dangling
    // one.
    m_running.append(reply);
    // deleteLater defers deletion to the event loop, so the finished handlers callers connect
    // after send still read the reply.
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    // By the time destroyed is emitted the reply's QPointer is already null, so removing the nulls
    // drops it and any other dead entries.
    connect(reply, &QObject::destroyed, this, [this] { m_running.removeAll(nullptr); });
    return reply;
}

void ZGTumblrClient::cancelAllOperations()
{
    // The list is swapped out first, so anything that touches m_running during an abort sees an
    // empty member rather than the list being walked.
    const QList<QPointer<QNetworkReply>> running = std::exchange(m_running, {});
    for (const QPointer<QNetworkReply> &reply : running) {
        if (!reply)
            continue;
        // Only this client's connections go, and every finished handler has the client as context,
        // so none runs; the reply's own deleteLater connection stays, so it still deletes itself.
        reply->disconnect(this);
        reply->abort();
    }
    // The pending sign-in is dropped with its callback uncalled, so a cancelled sign-in reports
    // nothing.
    m_pendingAuth.reset();
}

// Sign-in.

void ZGTumblrClient::authenticate(const QString &scheme, ErrorCallback callback)
{
    // A new call replaces any sign-in in progress; the earlier callback is discarded without being
    // called.
    m_pendingAuth = std::make_unique<PendingAuth>();
    m_pendingAuth->callback = std::move(callback);
    const QString callbackURL = scheme + QStringLiteral("://") + QLatin1String(kZGTumblrCallbackHost);
    // No token exists yet, so both token and secret are empty and the signing key is the encoded
    // consumer secret followed by '&'.
    QNetworkReply *reply = send("POST", m_service.requestTokenURL, {},
                                {{QStringLiteral("oauth_callback"), callbackURL}}, QString(), QString());
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        const QByteArray body = answerOf(reply);
        const QString error = ZGTumblrErrorForReply(reply, body);
        if (!error.isEmpty()) {
            failAuthentication(error);
            return;
        }
        const ZGOAuthParameters answer = ZGOAuthParseForm(body);
        const QString token = ZGOAuthValue(answer, QStringLiteral("oauth_token"));
        const QString secret = ZGOAuthValue(answer, QStringLiteral("oauth_token_secret"));
        // Both the token and its secret must be present; without a pending sign-in,
        // failAuthentication finds no callback and the answer is dropped.
        if (token.isEmpty() || secret.isEmpty() || !m_pendingAuth) {
            failAuthentication(ZGLocalizedString("TumblrBadAnswer"));
            return;
        }
        m_pendingAuth->requestToken = token;
        m_pendingAuth->requestTokenSecret = secret;
        // Only oauth_token is added; any query items already in authorizeURL are kept.
        QUrl authorize = m_service.authorizeURL;
        QUrlQuery query(authorize);
        query.addQueryItem(QStringLiteral("oauth_token"), token);
        authorize.setQuery(query);
        // A false return from the opener ends the sign-in at once; otherwise the client waits for
        // handleOpenURL with requestToken set.
        if (!m_openBrowser(authorize))
            failAuthentication(ZGLocalizedString("TumblrNoBrowser"));
    });
}

void ZGTumblrClient::failAuthentication(const QString &error)
{
    // The pending state is moved out before the callback runs, so the callback can start a new
    // authenticate without its state being cleared afterwards; an empty error here reports
    // success.
    const std::unique_ptr<PendingAuth> pending = std::move(m_pendingAuth);
    if (pending && pending->callback)
        pending->callback(error);
}

ZGTumblrClient::CallbackResult ZGTumblrClient::handleOpenURL(const QUrl &url, QString *reason)
{
    const ZGTumblrCallback callback = ZGReadTumblrCallback(url);
    if (!callback.ours)
        return CallbackResult::NotOurs;
    const QString &token = callback.token;
    const QString &verifier = callback.verifier;
    QString why;
    // No sign-in, or no request token (not yet answered or already being exchanged), is
    // unexpected; a different token or an empty verifier is invalid. Neither path changes
    // m_pendingAuth.
    if (!m_pendingAuth || m_pendingAuth->requestToken.isEmpty())
        why = ZGLocalizedString("TumblrCallbackUnexpected");
    else if (token != m_pendingAuth->requestToken || verifier.isEmpty())
        why = ZGLocalizedString("TumblrCallbackInvalid");
    if (!why.isEmpty()) {
        if (reason)
            *reason = why;
        return CallbackResult::Rejected;
    }
    // Reached only with a pending sign-in that holds requestToken, which exchangeVerifier reads.
    exchangeVerifier(verifier);
    return CallbackResult::Accepted;
}

void ZGTumblrClient::exchangeVerifier(const QString &verifier)
{
    // Signed with the request token pair, and oauth_verifier goes in as a protocol parameter, so
    // it travels in the header and the body stays empty.
    QNetworkReply *reply = send("POST", m_service.accessTokenURL, {},
                                {{QStringLiteral("oauth_verifier"), verifier}}, m_pendingAuth->requestTokenSecret,
                                m_pendingAuth->requestToken);
    // A second callback for the same sign-in is not taken while this one runs.
    m_pendingAuth->requestToken.clear();
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        const QByteArray body = answerOf(reply);
        QString error = ZGTumblrErrorForReply(reply, body);
        const ZGOAuthParameters answer = ZGOAuthParseForm(body);
        const QString token = ZGOAuthValue(answer, QStringLiteral("oauth_token"));
        const QString secret = ZGOAuthValue(answer, QStringLiteral("oauth_token_secret"));
        // A status or network error comes first; otherwise an answer missing either value is a bad
        // answer.
        if (error.isEmpty() && (token.isEmpty() || secret.isEmpty()))
            error = ZGLocalizedString("TumblrBadAnswer");
        if (!error.isEmpty()) {
            failAuthentication(error);
            return;
        }
        // The access pair is stored before the callback runs, so the callback can already read
        // token() and tokenSecret(); the empty error reports success and clears the pending
        // sign-in.
        setToken(token, secret);
        failAuthentication(QString());
    });
}

// API calls.

void ZGTumblrClient::userInfo(InfoCallback callback)
{
    QUrl url = m_service.apiURL;
    // The suffix is appended to the existing path, e.g. "/v2" becomes "/v2/user/info".
    url.setPath(url.path() + QStringLiteral("/user/info"));
    QNetworkReply *reply = send("GET", url, {}, {}, m_credentials.tokenSecret, m_credentials.token);
    // The handler captures only the reply and the callback, not the client; the client as context
    // still stops it once the client is gone.
    connect(reply, &QNetworkReply::finished, this, [reply, callback = std::move(callback)] {
        const QByteArray body = answerOf(reply);
        const QString error = ZGTumblrErrorForReply(reply, body);
        if (!error.isEmpty()) {
            callback({}, error);
            return;
        }
        const std::optional<QJsonObject> response = ZGTumblrResponseObject(body);
        if (!response) {
            callback({}, ZGLocalizedString("TumblrBadAnswer"));
            return;
        }
        callback(*response, QString());
    });
}

void ZGTumblrClient::photo(const QString &blogName, const QString &filePath, const ZGOAuthParameters &parameters,
                           ProgressCallback progress, ErrorCallback done)
{
    const QFileInfo info(filePath);
    // A missing file has size 0 and passes this check, so it fails below as TumblrNoFile instead.
    if (info.size() > kMaxGifBytes) {
        // E.g. a 12 MB file against kMaxGifBytes (10 × 1024 × 1024 = 10485760 bytes) reports both
        // sizes formatted for the locale.
        later(this, [done, size = info.size()] {
            done(ZGLocalizedString("TumblrTooBig").arg(QLocale().formattedDataSize(size),
                                                       QLocale().formattedDataSize(kMaxGifBytes)));
        });
        return;
    }
    // The file is opened now, so a missing or unreadable file fails before any request is made.
    auto file = std::make_unique<QFile>(filePath);
    if (!info.isFile() || !file->open(QIODevice::ReadOnly)) {
        later(this, [done, filePath] { done(ZGLocalizedString("TumblrNoFile").arg(filePath)); });
        return;
    }

    // "type" = "photo" comes first and the caller's fields follow; all of them are sent as text
    // parts and signed.
    ZGOAuthParameters fields{{QStringLiteral("type"), QStringLiteral("photo")}};
    fields.append(parameters);
    auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto &[name, value] : fields) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"%1\"").arg(name));
        part.setBody(value.toUtf8());
        multipart->append(part);
    }
    QHttpPart data;
    data.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("image/gif"));
    data.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"data\"; filename=\"%1\"").arg(info.fileName()));
    // The part streams from the open file; the file is parented to the multipart, which is
    // parented to the reply below, so it stays open until the reply is deleted.
    data.setBodyDevice(file.get());
    file.release()->setParent(multipart);
    multipart->append(data);

    QUrl url = m_service.apiURL;
    url.setPath(url.path() + QStringLiteral("/blog/%1/post").arg(blogName));
    // The service checks the signature over the post's text fields as well.
    QNetworkReply *reply = send("POST", url, fields, {}, m_credentials.tokenSecret, m_credentials.token, multipart);
    // The reply deletes itself after finishing, and with it the multipart and the file.
    multipart->setParent(reply);
    connect(reply, &QNetworkReply::uploadProgress, this, [progress](qint64 sent, qint64 total) {
        // total is 0 or -1 while unknown; no fraction is reported then.
        if (total > 0 && progress)
            progress(double(sent) / double(total));
    });
    connect(reply, &QNetworkReply::finished, this, [reply, done = std::move(done)] {
        const QByteArray body = answerOf(reply);
        QString error = ZGTumblrErrorForReply(reply, body);
        // A 2xx answer must also be a JSON object; nothing more in the body is read.
        if (error.isEmpty() && !QJsonDocument::fromJson(body).isObject())
            error = ZGLocalizedString("TumblrBadAnswer");
        done(error);
    });
}
