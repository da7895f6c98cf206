/*
 * Checks the pure readers of Tumblr's answers. The sign-in callback URL is recognised by its host,
 * whatever its case, and its token and verifier are decoded. A body's "response" object is
 * accepted only when the whole text is JSON with an object there. Blog names are taken from that
 * object, and a failure body is turned into the text to show. Each reader is called directly on
 * fixed input, with no network involved.
 */
#include "Sharing/ZGTumblrAnswers.h"

#include <gtest/gtest.h>

TEST(ZGTumblrAnswers, CallbackAddressesAreReadByTheirHostAndDecoded)
{
    struct Case
    {
        const char *url;
        bool ours;
        const char *token;
        const char *verifier;
    };
    // The fragment "#_=_" is ignored, and missing values come back empty. Another host, or text
    // that is no URL, is not ours, and then both fields stay empty.
    const Case cases[] = {
        {"loopsmith://tumblr-authorize?oauth_token=a%20b&oauth_verifier=v%2Bw#_=_", true, "a b", "v+w"},
        {"loopsmith://TUMBLR-Authorize?oauth_verifier=v", true, "", "v"},
        {"loopsmith://tumblr-authorize", true, "", ""},
        {"loopsmith://elsewhere?oauth_token=t&oauth_verifier=v", false, "", ""},
        {"not a url at all %%", false, "", ""},
    };
    for (const Case &c : cases) {
        const ZGTumblrCallback callback = ZGReadTumblrCallback(QUrl(QString::fromUtf8(c.url)));
        EXPECT_EQ(callback.ours, c.ours) << c.url;
        EXPECT_EQ(callback.token, QString::fromUtf8(c.token)) << c.url;
        EXPECT_EQ(callback.verifier, QString::fromUtf8(c.verifier)) << c.url;
    }
}

TEST(ZGTumblrAnswers, AnswersGiveTheirResponseBlogsAndMessages)
{
    // Only objects with a non-empty "name" count, in their order. The empty name, the object
    // without a name and the number 5 are skipped.
    const QByteArray info = R"({"response": {"user": {"blogs": [{"name": "one"}, {"name": ""}, {"title": "x"}, 5,
                                                                   {"name": "two"}]}}})";
    const std::optional<QJsonObject> response = ZGTumblrResponseObject(info);
    ASSERT_TRUE(response);
    EXPECT_EQ(ZGTumblrBlogNames(*response), (QStringList{"one", "two"}));
    // Rejected inputs: empty input, a top-level array, a non-object "response", and valid JSON
    // followed by extra text.
    for (const QByteArray &broken : {QByteArray(), QByteArray("[1]"), QByteArray(R"({"response": 3})"),
                                     QByteArray(R"({"response": {}} trailing)")})
        EXPECT_FALSE(ZGTumblrResponseObject(broken)) << broken.constData();
    EXPECT_TRUE(ZGTumblrBlogNames(QJsonObject()).isEmpty());

    // An error's detail wins over meta.msg, an empty detail falls back to msg, and a body that is
    // not JSON gives an empty message.
    EXPECT_EQ(ZGTumblrServiceMessage(R"({"meta": {"msg": "Not Found"}, "errors": [{"detail": "No blog"}]})"), "No blog");
    EXPECT_EQ(ZGTumblrServiceMessage(R"({"meta": {"msg": "Not Found"}, "errors": [{"detail": ""}]})"), "Not Found");
    EXPECT_EQ(ZGTumblrServiceMessage("<html>"), "");
}
