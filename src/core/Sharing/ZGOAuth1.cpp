/*
 * Builds OAuth 1.0a HMAC-SHA1 signatures and the Authorization header, and reads form-encoded
 * token answers. ZGOAuthAuthorizationHeader gathers the protocol parameters and hands them, with
 * the form fields, to ZGOAuthSignatureBaseString. That function merges them with the URL's own
 * query, normalizes the URL through ZGOAuthBaseStringURI and encodes everything with
 * ZGOAuthPercentEncode. ZGSignature then keys HMAC-SHA1 with both secrets. ZGOAuthParseForm and
 * ZGOAuthValue turn a service answer back into pairs and look one up; no state is shared between
 * calls.
 */
#include "ZGOAuth1.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QUrlQuery>
#include <algorithm>

namespace {

QString freshNonce()
{
    // Sixteen random bytes become 32 lower-case hex characters, so the nonce holds only unreserved
    // characters and is unchanged by encoding.
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return QString::fromLatin1(bytes.toHex());
}

} // namespace

// For example "a b&c" becomes "a%20b%26c"; a space is never written as "+".
QByteArray ZGOAuthPercentEncode(const QString &text)
{
    // QUrl's encoding leaves exactly the unreserved characters alone.
    return QUrl::toPercentEncoding(text, QByteArray(), QByteArray());
}

QByteArray ZGOAuthBaseStringURI(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    QString uri = scheme + QStringLiteral("://") + url.host().toLower();
    const int port = url.port();
    const bool defaultPort = port < 0 || (scheme == QLatin1String("http") && port == 80)
                             || (scheme == QLatin1String("https") && port == 443);
    if (!defaultPort)
        uri += QLatin1Char(':') + QString::number(port);
    const QString path = url.path(QUrl::FullyEncoded);
    uri += path.isEmpty() ? QStringLiteral("/") : path;
    return uri.toUtf8();
}

QByteArray ZGOAuthSignatureBaseString(const QByteArray &method, const QUrl &url,
                                      const ZGOAuthParameters &parameters)
{
    QList<std::pair<QByteArray, QByteArray>> encoded;
    // Query items are fully decoded first, so each is encoded exactly once below, whatever
    // escaping the URL itself used.
    const auto queryItems = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    for (const auto &[name, value] : queryItems)
        encoded.append({ZGOAuthPercentEncode(name), ZGOAuthPercentEncode(value)});
    for (const auto &[name, value] : parameters)
        encoded.append({ZGOAuthPercentEncode(name), ZGOAuthPercentEncode(value)});
    // Pairs sort as byte strings by encoded name, then by encoded value for repeated names; e.g.
    // a=2, b=0, a=1 become a=1&a=2&b=0.
    std::sort(encoded.begin(), encoded.end());
    QByteArray normalized;
    for (const auto &[name, value] : encoded) {
        if (!normalized.isEmpty())
            normalized += '&';
        normalized += name + '=' + value;
    }
    // The normalized list is encoded a second time, so its '=' and '&' become %3D and %26, and a
    // value's %20 becomes %2520.
    return method.toUpper() + '&' + ZGOAuthPercentEncode(QString::fromUtf8(ZGOAuthBaseStringURI(url))) + '&'
           + ZGOAuthPercentEncode(QString::fromLatin1(normalized));
}

QByteArray ZGOAuthSignature(const QByteArray &baseString, const QString &consumerSecret,
                            const QString &tokenSecret)
{
    // Both secrets are encoded before joining; with no token secret the key still ends in '&',
    // e.g. "abc&".
    const QByteArray key = ZGOAuthPercentEncode(consumerSecret) + '&' + ZGOAuthPercentEncode(tokenSecret);
    return QMessageAuthenticationCode::hash(baseString, key, QCryptographicHash::Sha1).toBase64();
}

QByteArray ZGOAuthAuthorizationHeader(const QByteArray &method, const QUrl &url,
                                      const ZGOAuthParameters &formFields,
                                      const ZGOAuthCredentials &credentials,
                                      const ZGOAuthParameters &extraProtocolParameters,
                                      const QString &nonce, const QString &timestamp)
{
    // The order built here is the header's order; the signature does not depend on it, since the
    // base string sorts.
    ZGOAuthParameters protocol{{QStringLiteral("oauth_consumer_key"), credentials.consumerKey}};
    if (!credentials.token.isEmpty())
        protocol.append({QStringLiteral("oauth_token"), credentials.token});
    protocol.append(extraProtocolParameters);
    protocol.append({QStringLiteral("oauth_signature_method"), QStringLiteral("HMAC-SHA1")});
    // Empty timestamp or nonce get fresh values; fixed ones make the header reproducible for the
    // same input.
    protocol.append({QStringLiteral("oauth_timestamp"),
                     timestamp.isEmpty() ? QString::number(QDateTime::currentSecsSinceEpoch()) : timestamp});
    protocol.append({QStringLiteral("oauth_nonce"), nonce.isEmpty() ? freshNonce() : nonce});
    protocol.append({QStringLiteral("oauth_version"), QStringLiteral("1.0")});

    // Form fields are signed together with the protocol parameters but are not put in the header;
    // oauth_signature is appended only after signing, so it is not part of what it signs.
    const QByteArray signature = ZGOAuthSignature(ZGOAuthSignatureBaseString(method, url, formFields + protocol),
                                                  credentials.consumerSecret, credentials.tokenSecret);
    protocol.append({QStringLiteral("oauth_signature"), QString::fromLatin1(signature)});
    QByteArray header = "OAuth ";
    for (qsizetype i = 0; i < protocol.size(); ++i) {
        if (i > 0)
            header += ", ";
        // Each name and value is percent-encoded and quoted, and the pairs are joined with ", ".
        header += ZGOAuthPercentEncode(protocol[i].first) + "=\"" + ZGOAuthPercentEncode(protocol[i].second) + '"';
    }
    return header;
}

ZGOAuthParameters ZGOAuthParseForm(const QByteArray &body)
{
    ZGOAuthParameters pairs;
    // trimmed() drops surrounding whitespace such as a final newline; empty fields from "&&" or a
    // trailing '&' are skipped.
    for (const QByteArray &field : body.trimmed().split('&')) {
        if (field.isEmpty())
            continue;
        const qsizetype equals = field.indexOf('=');
        // A field without '=' is a name with an empty value; only the first '=' splits, so any
        // later ones stay in the value.
        const QByteArray name = equals < 0 ? field : field.left(equals);
        const QByteArray value = equals < 0 ? QByteArray() : field.mid(equals + 1);
        const auto decode = [](QByteArray text) {
            // '+' turns into a space before percent-decoding, so an encoded plus (%2B) still comes
            // out as '+'.
            return QUrl::fromPercentEncoding(text.replace('+', ' '));
        };
        pairs.append({decode(name), decode(value)});
    }
    return pairs;
}

QString ZGOAuthValue(const ZGOAuthParameters &parameters, const QString &name)
{
    // The first matching name wins, compared case-sensitively; a missing name gives an empty
    // string, the same as an empty value.
    for (const auto &[key, value] : parameters) {
        if (key == name)
            return value;
    }
    return {};
}
