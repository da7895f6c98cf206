#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <utility>

// OAuth 1.0a request signing with HMAC-SHA1: the signature base string, the
// signature and the Authorization header of a request.

using ZGOAuthParameters = QList<std::pair<QString, QString>>;

struct ZGOAuthCredentials
{
    QString consumerKey;
    QString consumerSecret;
    QString token;       // empty before the sign-in has a token
    QString tokenSecret;
};

// Percent-encoding as signatures need it: every byte of the UTF-8 text except
// ALPHA, DIGIT, "-", ".", "_" and "~", with upper-case hex digits.
QByteArray ZGOAuthPercentEncode(const QString &text);

// The base string URI: scheme and host in lower case, the port only when it is not
// the scheme's default, the path, no query.
QByteArray ZGOAuthBaseStringURI(const QUrl &url);

// METHOD&URI&PARAMETERS: the URL's own query items and the given parameters
// (form fields and oauth_* protocol parameters), encoded, sorted and joined.
QByteArray ZGOAuthSignatureBaseString(const QByteArray &method, const QUrl &url,
                                      const ZGOAuthParameters &parameters);

// The base64 HMAC-SHA1 signature with the key "consumer secret&token secret".
QByteArray ZGOAuthSignature(const QByteArray &baseString, const QString &consumerSecret,
                            const QString &tokenSecret);

// The value of the Authorization header: the protocol parameters (consumer key,
// token when there is one, the extra oauth_* parameters such as oauth_callback or
// oauth_verifier, method, timestamp, nonce, version) and their signature over them
// and the form fields. nonce and timestamp are fresh when empty.
QByteArray ZGOAuthAuthorizationHeader(const QByteArray &method, const QUrl &url,
                                      const ZGOAuthParameters &formFields,
                                      const ZGOAuthCredentials &credentials,
                                      const ZGOAuthParameters &extraProtocolParameters = {},
                                      const QString &nonce = QString(),
                                      const QString &timestamp = QString());

// A form-encoded answer (oauth_token=…&oauth_token_secret=…) as decoded pairs.
ZGOAuthParameters ZGOAuthParseForm(const QByteArray &body);
QString ZGOAuthValue(const ZGOAuthParameters &parameters, const QString &name);
