#pragma once

#include "Sharing/ZGOAuth1.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>

class QHttpMultiPart;
class QNetworkAccessManager;
class QNetworkReply;

// The service's addresses and the application's registration with it.
struct ZGTumblrService
{
    QUrl requestTokenURL;
    QUrl authorizeURL;
    QUrl accessTokenURL;
    QUrl apiURL; // ends before "/user/info", "/blog/…"
    QString consumerKey;
    QString consumerSecret;

    // From the bundle information ("TumblrRequestTokenURL", "TumblrAuthorizeURL",
    // "TumblrAccessTokenURL", "TumblrAPIURL", "TumblrConsumerKey", "TumblrConsumerSecret").
    static ZGTumblrService fromBundleInfo();
};

// A small Tumblr API client on QNetworkAccessManager: the three-step OAuth 1.0a
// web sign-in, the user's information and the photo post with upload progress.
// Every callback comes on the client's (UI) thread; an empty error means success.
class ZGTumblrClient : public QObject
{
    Q_OBJECT

public:
    // The service refuses GIFs larger than this.
    static constexpr qint64 kMaxGifBytes = 10 * 1024 * 1024;
    static constexpr int kDefaultTimeoutMs = 60000;

    enum class CallbackResult { NotOurs, Accepted, Rejected };

    using ErrorCallback = std::function<void(const QString &error)>;
    using InfoCallback = std::function<void(const QJsonObject &response, const QString &error)>;
    using ProgressCallback = std::function<void(double fraction)>;

    explicit ZGTumblrClient(const ZGTumblrService &service, QObject *parent = nullptr);
    ~ZGTumblrClient() override;

    void setToken(const QString &token, const QString &tokenSecret);
    QString token() const { return m_credentials.token; }
    QString tokenSecret() const { return m_credentials.tokenSecret; }
    bool isLogin() const { return !m_credentials.token.isEmpty(); }
    const ZGTumblrService &service() const { return m_service; }

    // A request that sends or receives nothing for this long fails as timed out.
    void setTransferTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    // Opens the authorisation page (the desktop's browser unless replaced).
    void setBrowserOpener(std::function<bool(const QUrl &)> opener) { m_openBrowser = std::move(opener); }

    // Asks for a request token with the callback "<scheme>://tumblr-authorize",
    // opens the authorisation page and waits for handleOpenURL; then exchanges the
    // verifier for the access token pair (kept by the client) and calls back.
    void authenticate(const QString &scheme, ErrorCallback callback);
    [[nodiscard]] bool isAuthenticating() const { return static_cast<bool>(m_pendingAuth); }
    // Continues the sign-in with the callback URL. Other hosts are NotOurs; a
    // callback without a sign-in waiting, with another request token or without a
    // verifier is Rejected with a reason and changes nothing.
    CallbackResult handleOpenURL(const QUrl &url, QString *reason = nullptr);

    // "user/info": its "response" object.
    void userInfo(InfoCallback callback);
    // A photo post (type "photo") to blogName with the file as the multipart "data"
    // part and the given form fields; progress reports the uploaded fraction.
    void photo(const QString &blogName, const QString &filePath, const ZGOAuthParameters &parameters,
               ProgressCallback progress, ErrorCallback done);

    // Stops every running request; their callbacks are not called.
    void cancelAllOperations();

private:
    struct PendingAuth
    {
        QString requestToken;
        QString requestTokenSecret;
        ErrorCallback callback;
    };

    QNetworkReply *send(const QByteArray &method, const QUrl &url, const ZGOAuthParameters &formFields,
                        const ZGOAuthParameters &protocol, const QString &tokenSecret, const QString &token,
                        QHttpMultiPart *multipart = nullptr);
    void failAuthentication(const QString &error);
    void exchangeVerifier(const QString &verifier);

    ZGTumblrService m_service;
    ZGOAuthCredentials m_credentials;
    int m_timeoutMs = kDefaultTimeoutMs;
    std::function<bool(const QUrl &)> m_openBrowser;
    std::unique_ptr<QNetworkAccessManager> m_manager;
    QList<QPointer<QNetworkReply>> m_running;
    std::unique_ptr<PendingAuth> m_pendingAuth;
};

// The user's message for a finished request: empty when it succeeded.
QString ZGTumblrErrorForReply(QNetworkReply *reply, const QByteArray &body);
