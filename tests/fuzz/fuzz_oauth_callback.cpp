// Addresses handed to the application for the Tumblr sign-in, and the OAuth
// signing of requests to addresses like them.
#include "Sharing/ZGOAuth1.h"
#include "Sharing/ZGTumblrAnswers.h"
#include "Sharing/ZGTumblrClient.h"
#include "ZGFuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ZGFuzzStartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static ZGTumblrClient client(ZGTumblrService{});
    const QString text = QString::fromUtf8(ZGFuzzBytes(data, size));
    const QUrl url(text);
    const ZGTumblrCallback callback = ZGReadTumblrCallback(url);
    ZG_FUZZ_EXPECT(callback.ours || (callback.token.isEmpty() && callback.verifier.isEmpty()));
    // No sign-in is waiting: every address is someone else's or refused, with a reason.
    QString reason;
    const ZGTumblrClient::CallbackResult result = client.handleOpenURL(url, &reason);
    ZG_FUZZ_EXPECT(result != ZGTumblrClient::CallbackResult::Accepted);
    ZG_FUZZ_EXPECT(result == ZGTumblrClient::CallbackResult::NotOurs || !reason.isEmpty());

    const ZGOAuthCredentials credentials{text, text, text, text};
    const ZGOAuthParameters fields{{text, text}, {QStringLiteral("caption"), text}};
    const QByteArray header = ZGOAuthAuthorizationHeader("POST", url, fields, credentials,
                                                         {{QStringLiteral("oauth_verifier"), text}},
                                                         QStringLiteral("nonce"), QStringLiteral("1"));
    ZG_FUZZ_EXPECT(header.startsWith("OAuth "));
    const QByteArray encoded = ZGOAuthPercentEncode(text);
    ZG_FUZZ_EXPECT(QByteArray::fromPercentEncoding(encoded) == text.toUtf8());
    return 0;
}
