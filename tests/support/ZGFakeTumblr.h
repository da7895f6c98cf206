#pragma once

// A stand-in for the Tumblr service on 127.0.0.1 (a free port): the three OAuth
// steps, "user/info" and the photo post. Every request is recorded with whether its
// OAuth signature checks out; answers can be changed per path, delayed or held back.
#include "Sharing/ZGOAuth1.h"
#include "Sharing/ZGTumblrClient.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

struct ZGFakeRequest
{
    QByteArray method;
    QByteArray path; // without the query
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
    ZGOAuthParameters oauth;  // from the Authorization header
    ZGOAuthParameters fields; // form fields (multipart text parts included)
    QByteArray dataPart;      // the multipart "data" part
    QString dataFileName;
    bool signatureValid = false;
};

struct ZGFakeAnswer
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    int delayMs = 0;
    bool never = false; // the request is read but never answered
};

class ZGFakeTumblr
{
public:
    static constexpr char kConsumerKey[] = "fakeConsumerKey";
    static constexpr char kConsumerSecret[] = "fakeConsumerSecret";
    static constexpr char kRequestToken[] = "requestToken1";
    static constexpr char kRequestSecret[] = "requestSecret1";
    static constexpr char kVerifier[] = "verifier1";
    static constexpr char kAccessToken[] = "accessToken1";
    static constexpr char kAccessSecret[] = "accessSecret1";

    ZGFakeTumblr();
    ~ZGFakeTumblr();

    // The service description a client needs to talk to this server.
    ZGTumblrService service() const;
    QUrl url(const QString &path) const;

    // Answers requests for path (e.g. "/v2/user/info") with answer from now on.
    void setAnswer(const QByteArray &path, const ZGFakeAnswer &answer);
    // "user/info" lists these blogs.
    void setBlogs(const QStringList &names);

    const QList<ZGFakeRequest> &requests() const { return m_requests; }
    QList<ZGFakeRequest> requestsTo(const QByteArray &path) const;
    // Runs the event loop until count requests arrived or timeoutMs passed.
    bool waitForRequests(qsizetype count, int timeoutMs = 5000);

private:
    void readFrom(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const ZGFakeRequest &request);
    ZGFakeAnswer answerFor(const QByteArray &path) const;

    QHash<QTcpSocket *, QByteArray> m_buffers;
    QHash<QByteArray, ZGFakeAnswer> m_answers;
    QList<ZGFakeRequest> m_requests;
    QTcpServer m_server;
};
