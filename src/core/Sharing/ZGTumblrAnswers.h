#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

// Reading what the Tumblr service and the browser hand back: JSON answers of the
// API and the sign-in's callback address. Pure functions of their input.

// The service's own explanation in an answer ("errors"[0]."detail", else
// "meta"."msg"); empty when the answer carries none.
QString ZGTumblrServiceMessage(const QByteArray &body);

// The "response" object of an API answer; none when the body is not a JSON object
// holding one.
std::optional<QJsonObject> ZGTumblrResponseObject(const QByteArray &body);

// The names of the user's blogs in a "user/info" response, in order, empty names
// left out.
QStringList ZGTumblrBlogNames(const QJsonObject &response);

// The sign-in callback "<scheme>://tumblr-authorize?oauth_token=…&oauth_verifier=…".
inline constexpr char kZGTumblrCallbackHost[] = "tumblr-authorize";
struct ZGTumblrCallback
{
    bool ours = false; // the host is the sign-in's
    QString token;
    QString verifier;
};
ZGTumblrCallback ZGReadTumblrCallback(const QUrl &url);
