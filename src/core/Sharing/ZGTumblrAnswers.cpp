/*
 * Parses what the Tumblr service and the browser send back: the service's own message, the
 * "response" object, the blog names from user info, and whether a callback URL belongs to the
 * sign-in, with its token and verifier. ZGTumblrClient passes every reply body and callback URL
 * through these.
 */
#include "ZGTumblrAnswers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

QString ZGTumblrServiceMessage(const QByteArray &body)
{
    // Invalid JSON or a non-object gives an empty object, so both lookups below find nothing and
    // the result is empty.
    const QJsonObject object = QJsonDocument::fromJson(body).object();
    const QJsonArray errors = object.value(QStringLiteral("errors")).toArray();
    if (!errors.isEmpty()) {
        // Only the first error is read; an empty detail falls back to "meta"."msg".
        const QString detail = errors.first().toObject().value(QStringLiteral("detail")).toString();
        if (!detail.isEmpty())
            return detail;
    }
    return object.value(QStringLiteral("meta")).toObject().value(QStringLiteral("msg")).toString();
}

std::optional<QJsonObject> ZGTumblrResponseObject(const QByteArray &body)
{
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parse);
    const QJsonValue response = document.object().value(QStringLiteral("response"));
    // A parse error gives nullopt, and so does a missing or non-object "response".
    if (parse.error != QJsonParseError::NoError || !response.isObject())
        return std::nullopt;
    return response.toObject();
}

QStringList ZGTumblrBlogNames(const QJsonObject &response)
{
    QStringList names;
    const QJsonArray blogs = response.value(QStringLiteral("user")).toObject().value(QStringLiteral("blogs")).toArray();
    for (const QJsonValue &blog : blogs) {
        const QString name = blog.toObject().value(QStringLiteral("name")).toString();
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

ZGTumblrCallback ZGReadTumblrCallback(const QUrl &url)
{
    ZGTumblrCallback callback;
    // Only the host decides, compared case-insensitively; the scheme is not checked.
    callback.ours = url.host().compare(QLatin1String(kZGTumblrCallbackHost), Qt::CaseInsensitive) == 0;
    if (!callback.ours)
        return callback;
    const QUrlQuery query(url);
    // A missing item gives an empty string, which handleOpenURL rejects for the verifier.
    callback.token = query.queryItemValue(QStringLiteral("oauth_token"), QUrl::FullyDecoded);
    callback.verifier = query.queryItemValue(QStringLiteral("oauth_verifier"), QUrl::FullyDecoded);
    return callback;
}
