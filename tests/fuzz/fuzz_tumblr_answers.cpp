// What the Tumblr service answers: JSON bodies of its API and the form-encoded
// token answers of the sign-in.
#include "Sharing/ZGOAuth1.h"
#include "Sharing/ZGTumblrAnswers.h"
#include "ZGFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = ZGFuzzBytes(data, size);
    ZGTumblrServiceMessage(body);
    if (const std::optional<QJsonObject> response = ZGTumblrResponseObject(body)) {
        for (const QString &name : ZGTumblrBlogNames(*response))
            ZG_FUZZ_EXPECT(!name.isEmpty());
    }
    const ZGOAuthParameters form = ZGOAuthParseForm(body);
    ZGOAuthValue(form, QStringLiteral("oauth_token"));
    ZGOAuthValue(form, QStringLiteral("oauth_token_secret"));
    return 0;
}
