// The Tumblr client against a stand-in service on 127.0.0.1: the three sign-in
// steps, the user's blogs, the photo post with progress, and the service's and the
// network's failures.
#include "Sharing/ZGTumblrClient.h"

#include "Platform/ZGStrings.h"
#include "ZGFakeTumblr.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Pumps the event loop in 10 ms slices so that the client's replies and the local service both run
// on this thread. The final check counts a condition that came true just at the deadline.
bool waitUntil(const std::function<bool()> &done, int timeoutMs = 5000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

class ZGTumblrClientTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        gif = dir.filePath(QStringLiteral("my.gif"));
        QFile file(gif);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A GIF header plus 300 KiB of filler. The bytes are kept so that the uploaded data part
        // can be compared with them exactly.
        gifBytes = QByteArray("GIF89a") + QByteArray(300 * 1024, '\x2a');
        file.write(gifBytes);
    }

    // Signs in through all three steps; the callback URL comes back as the browser
    // would send it.
    void signIn(ZGTumblrClient &client)
    {
        // Records the authorize URL instead of opening a browser; returning true reports that it
        // opened.
        client.setBrowserOpener([this](const QUrl &url) {
            authorizeURL = url;
            return true;
        });
        std::optional<QString> error;
        // The callback gets an empty string on success. The optional tells "not called yet" apart
        // from success.
        client.authenticate(QStringLiteral("loopsmith"), [&](const QString &e) { error = e; });
        // The authorize URL appears only after the request-token step has answered.
        ASSERT_TRUE(waitUntil([&] { return authorizeURL.isValid(); }));
        QUrl callback(QStringLiteral("loopsmith://tumblr-authorize"));
        callback.setQuery(QStringLiteral("oauth_token=%1&oauth_verifier=%2")
                              .arg(ZGFakeTumblr::kRequestToken, ZGFakeTumblr::kVerifier));
        // Accepted starts the access-token step, so the result arrives later through the callback.
        ASSERT_EQ(client.handleOpenURL(callback), ZGTumblrClient::CallbackResult::Accepted);
        ASSERT_TRUE(waitUntil([&] { return error.has_value(); }));
        ASSERT_EQ(*error, QString());
    }

    // progress collects every fraction reported. error is set, and may be empty for success, when
    // the post finishes.
    struct Post
    {
        QList<double> progress;
        std::optional<QString> error;
    };

    void post(ZGTumblrClient &client, Post &result, const QString &file = QString())
    {
        // An empty file argument means the fixture's GIF. The "&" in the caption checks that form
        // fields are encoded and signed correctly.
        client.photo(QStringLiteral("first-blog"), file.isEmpty() ? gif : file,
                     {{QStringLiteral("caption"), QStringLiteral("Hello & bye")}, {QStringLiteral("tags"), QStringLiteral("gif")}},
                     [&result](double fraction) { result.progress.append(fraction); },
                     [&result](const QString &error) { result.error = error; });
    }

    QTemporaryDir dir;
    QString gif;
    QByteArray gifBytes;
    QUrl authorizeURL;
    // The local service the client talks to. It records every request and whether its signature
    // verified.
    ZGFakeTumblr service;
};

TEST_F(ZGTumblrClientTest, SignInRunsTheThreeStepsWithValidSignatures)
{
    ZGTumblrClient client(service.service());
    signIn(client);
    EXPECT_TRUE(client.isLogin());
    // The access token and secret replace the request token once the third step succeeds.
    EXPECT_EQ(client.token(), ZGFakeTumblr::kAccessToken);
    EXPECT_EQ(client.tokenSecret(), ZGFakeTumblr::kAccessSecret);

    const auto requestToken = service.requestsTo("/oauth/request_token");
    ASSERT_EQ(requestToken.size(), 1);
    EXPECT_TRUE(requestToken[0].signatureValid);
    // The request-token step announces the callback address that handleOpenURL later accepts.
    EXPECT_EQ(ZGOAuthValue(requestToken[0].oauth, "oauth_callback"), "loopsmith://tumblr-authorize");
    EXPECT_EQ(authorizeURL.path(), "/oauth/authorize");
    EXPECT_EQ(QUrlQuery(authorizeURL).queryItemValue("oauth_token"), ZGFakeTumblr::kRequestToken);

    const auto access = service.requestsTo("/oauth/access_token");
    ASSERT_EQ(access.size(), 1);
    EXPECT_TRUE(access[0].signatureValid);
    // The access-token request is signed with the request token and carries the verifier taken
    // from the callback.
    EXPECT_EQ(ZGOAuthValue(access[0].oauth, "oauth_token"), ZGFakeTumblr::kRequestToken);
    EXPECT_EQ(ZGOAuthValue(access[0].oauth, "oauth_verifier"), ZGFakeTumblr::kVerifier);
}

// Callbacks that do not belong to the sign-in under way change nothing.
TEST_F(ZGTumblrClientTest, ForeignCallbacksAreRejected)
{
    ZGTumblrClient client(service.service());
    QString reason;
    const QUrl good(QStringLiteral("loopsmith://tumblr-authorize?oauth_token=%1&oauth_verifier=v").arg(ZGFakeTumblr::kRequestToken));
    // With no sign-in pending, even a well-formed callback is rejected, and it gets its own
    // reason.
    EXPECT_EQ(client.handleOpenURL(good, &reason), ZGTumblrClient::CallbackResult::Rejected) << "no sign-in waiting";
    EXPECT_EQ(reason, ZGLocalizedString("TumblrCallbackUnexpected"));
    // Another host is NotOurs rather than Rejected, so the caller can pass it on elsewhere.
    EXPECT_EQ(client.handleOpenURL(QUrl("loopsmith://elsewhere?oauth_token=x")), ZGTumblrClient::CallbackResult::NotOurs);

    client.setBrowserOpener([this](const QUrl &url) {
        authorizeURL = url;
        return true;
    });
    bool called = false;
    client.authenticate(QStringLiteral("loopsmith"), [&](const QString &) { called = true; });
    ASSERT_TRUE(waitUntil([&] { return authorizeURL.isValid(); }));
    // The queries name a different token, lack the token, lack the verifier, or leave the verifier
    // empty; each must be rejected as invalid.
    for (const char *query : {"oauth_token=someone-else&oauth_verifier=v", "oauth_verifier=v",
                              "oauth_token=requestToken1", "oauth_token=requestToken1&oauth_verifier="}) {
        reason.clear();
        QUrl callback(QStringLiteral("loopsmith://tumblr-authorize"));
        callback.setQuery(QString::fromLatin1(query));
        EXPECT_EQ(client.handleOpenURL(callback, &reason), ZGTumblrClient::CallbackResult::Rejected) << query;
        EXPECT_EQ(reason, ZGLocalizedString("TumblrCallbackInvalid")) << query;
    }
    // Lets any queued completion run before checking that the sign-in callback never fired.
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
    EXPECT_FALSE(client.isLogin());
    EXPECT_TRUE(service.requestsTo("/oauth/access_token").isEmpty());
}

TEST_F(ZGTumblrClientTest, UserInfoListsBlogsInOrder)
{
    // The order is not alphabetical, so a list that came back sorted would fail.
    service.setBlogs({"zeta", "alpha", "mid"});
    ZGTumblrClient client(service.service());
    // Setting the access credentials directly skips the sign-in.
    client.setToken(ZGFakeTumblr::kAccessToken, ZGFakeTumblr::kAccessSecret);
    std::optional<QString> error;
    QJsonObject response;
    client.userInfo([&](const QJsonObject &r, const QString &e) {
        response = r;
        error = e;
    });
    ASSERT_TRUE(waitUntil([&] { return error.has_value(); }));
    EXPECT_EQ(*error, QString());
    QStringList names;
    // The completion receives the body's "response" object, so "user" sits at its top level.
    for (const QJsonValue &blog : response["user"].toObject()["blogs"].toArray())
        names.append(blog.toObject()["name"].toString());
    EXPECT_EQ(names, QStringList({"zeta", "alpha", "mid"}));
    ASSERT_EQ(service.requests().size(), 1);
    EXPECT_TRUE(service.requests()[0].signatureValid);
    // user/info is a single signed GET.
    EXPECT_EQ(service.requests()[0].method, "GET");
}

struct FailureCase
{
    const char *name;
    // What the service returns for both user/info and every blog post; messageKey names the
    // localized message expected for it.
    ZGFakeAnswer answer;
    const char *messageKey;
};

class ZGTumblrFailureTest : public ZGTumblrClientTest, public testing::WithParamInterface<FailureCase>
{
};

// Each failure reaches the caller as its own clear message, for user/info and for a post.
TEST_P(ZGTumblrFailureTest, FailuresBecomeMessages)
{
    const FailureCase &c = GetParam();
    service.setAnswer("/v2/user/info", c.answer);
    service.setAnswer("/v2/blog/*/post", c.answer);
    ZGTumblrClient client(service.service());
    // A short transfer timeout lets the Stalled case fail within the test's waits.
    client.setTransferTimeout(300);
    client.setToken(ZGFakeTumblr::kAccessToken, ZGFakeTumblr::kAccessSecret);
    const QString expected = ZGLocalizedString(c.messageKey);
    // Compares only the message text before its first "%" placeholder, at most 20 characters, so
    // filled-in parts do not matter. With no "%", indexOf gives -1 and left(-1) keeps the whole
    // string before the cap.
    const QString prefix = expected.left(expected.indexOf(QLatin1Char('%'))).left(20);

    std::optional<QString> infoError;
    client.userInfo([&](const QJsonObject &, const QString &e) { infoError = e; });
    ASSERT_TRUE(waitUntil([&] { return infoError.has_value(); }));
    EXPECT_TRUE(infoError->startsWith(prefix)) << infoError->toStdString();

    Post result;
    post(client, result);
    ASSERT_TRUE(waitUntil([&] { return result.error.has_value(); }));
    EXPECT_TRUE(result.error->startsWith(prefix)) << result.error->toStdString();
}

// One case for each path to a message: 401, 403, 429, 500, a 200 with broken JSON, and a stalled
// answer.
INSTANTIATE_TEST_SUITE_P(
    Service, ZGTumblrFailureTest,
    testing::Values(FailureCase{"Unauthorized", {401, R"({"meta":{"status":401,"msg":"Not Authorized"}})"}, "TumblrUnauthorized"},
                    FailureCase{"Forbidden", {403, "{}"}, "TumblrForbidden"},
                    FailureCase{"RateLimited", {429, "slow down", "text/plain"}, "TumblrRateLimited"},
                    FailureCase{"ServerError", {500, "<html>oops</html>", "text/html"}, "TumblrServiceError"},
                    FailureCase{"MalformedJson", {200, "{\"response\": [unclosed"}, "TumblrBadAnswer"},
                    FailureCase{"Stalled", {200, "", "text/plain", 0, true}, "TumblrTimedOut"}),
    [](const testing::TestParamInfo<FailureCase> &info) { return std::string(info.param.name); });

TEST_F(ZGTumblrClientTest, PhotoPostSendsTheGifWithProgressUpToOne)
{
    ZGTumblrClient client(service.service());
    client.setToken(ZGFakeTumblr::kAccessToken, ZGFakeTumblr::kAccessSecret);
    Post result;
    post(client, result);
    ASSERT_TRUE(waitUntil([&] { return result.error.has_value(); }));
    EXPECT_EQ(*result.error, QString());
    ASSERT_FALSE(result.progress.isEmpty());
    // Progress must end at exactly 1.0 and never go back.
    EXPECT_DOUBLE_EQ(result.progress.last(), 1.0);
    EXPECT_TRUE(std::is_sorted(result.progress.begin(), result.progress.end()));

    // The blog name passed to photo() becomes part of the path.
    const auto posts = service.requestsTo("/v2/blog/first-blog/post");
    ASSERT_EQ(posts.size(), 1);
    const ZGFakeRequest &request = posts[0];
    EXPECT_TRUE(request.signatureValid);
    EXPECT_EQ(ZGOAuthValue(request.fields, "type"), "photo");
    EXPECT_EQ(ZGOAuthValue(request.fields, "caption"), "Hello & bye");
    EXPECT_EQ(ZGOAuthValue(request.fields, "tags"), "gif");
    EXPECT_EQ(request.dataFileName, "my.gif");
    // Compared with == instead of EXPECT_EQ so that a failure does not print 300 KiB of bytes.
    EXPECT_TRUE(request.dataPart == gifBytes);
}

TEST_F(ZGTumblrClientTest, OversizedOrMissingGifIsRefusedBeforeUploading)
{
    const QString big = dir.filePath(QStringLiteral("big.gif"));
    QFile file(big);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Resizing makes a file one byte over the limit without writing its content.
    ASSERT_TRUE(file.resize(ZGTumblrClient::kMaxGifBytes + 1));
    file.close();
    ZGTumblrClient client(service.service());
    client.setToken(ZGFakeTumblr::kAccessToken, ZGFakeTumblr::kAccessSecret);

    Post tooBig;
    post(client, tooBig, big);
    ASSERT_TRUE(waitUntil([&] { return tooBig.error.has_value(); }));
    // The refusal message must quote the figure "10".
    EXPECT_TRUE(tooBig.error->contains(QStringLiteral("10"))) << tooBig.error->toStdString();

    Post missing;
    post(client, missing, dir.filePath(QStringLiteral("gone.gif")));
    ASSERT_TRUE(waitUntil([&] { return missing.error.has_value(); }));
    EXPECT_FALSE(missing.error->isEmpty());
    // Neither refused post reached the service.
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(ZGTumblrClientTest, CancelledRequestsNeverCallBack)
{
    // The post's answer is held back, so the request is still open when it is cancelled.
    service.setAnswer("/v2/blog/*/post", {201, "{}", "application/json", 0, true});
    ZGTumblrClient client(service.service());
    client.setToken(ZGFakeTumblr::kAccessToken, ZGFakeTumblr::kAccessSecret);
    Post result;
    post(client, result);
    // Cancel only once the request has arrived, so that an upload in flight is what gets
    // cancelled.
    ASSERT_TRUE(service.waitForRequests(1));
    client.cancelAllOperations();
    // A condition that never holds just pumps events for 300 ms, giving any late callback the
    // chance to fire.
    waitUntil([] { return false; }, 300);
    EXPECT_FALSE(result.error.has_value());
}

} // namespace
