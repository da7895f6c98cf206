// Request signing: the worked examples of RFC 5849 and a request shaped like a
// Tumblr photo post (its expected values computed independently).
#include "Sharing/ZGOAuth1.h"

#include <gtest/gtest.h>

namespace {

// One signing example: the request's method, URL and parameters, the two secrets, and the base
// string and signature the code must produce for them.
struct SignatureCase
{
    // Becomes the instance's test name through the lambda at the end of INSTANTIATE_TEST_SUITE_P,
    // so it must be unique and hold only letters, digits and underscores.
    const char *name;
    QByteArray method;
    QUrl url;
    // Parameters signed along with those in the URL's query; the query pairs come from url, so
    // neither list repeats the other.
    ZGOAuthParameters parameters;
    QString consumerSecret;
    // Empty in RfcInitiate because a temporary-credentials request has no token yet; the RFC's
    // expected signature still holds with it empty.
    QString tokenSecret;
    QByteArray baseString;
    QByteArray signature;
};

class ZGOAuthSignatureTest : public testing::TestWithParam<SignatureCase>
{
};

TEST_P(ZGOAuthSignatureTest, BaseStringAndSignatureMatch)
{
    // Both results go through toStdString so that a mismatch prints as readable text rather than
    // as an opaque QByteArray.
    const SignatureCase &c = GetParam();
    const QByteArray base = ZGOAuthSignatureBaseString(c.method, c.url, c.parameters);
    EXPECT_EQ(base.toStdString(), c.baseString.toStdString());
    // Signs the computed base, not c.baseString, so the signature is only right when both steps
    // agree with the RFC's figures.
    EXPECT_EQ(ZGOAuthSignature(base, c.consumerSecret, c.tokenSecret).toStdString(), c.signature.toStdString());
}

// Protocol parameters of the RFC's photo request. There is no oauth_signature, which is never part
// of its own base string, and no oauth_version.
const ZGOAuthParameters kProtocolGet{{"oauth_consumer_key", "dpf43f3p2l4k3l03"},
                                     {"oauth_token", "nnpp935s01sl7vtp"},
                                     {"oauth_signature_method", "HMAC-SHA1"},
                                     {"oauth_timestamp", "137131202"},
                                     {"oauth_nonce", "chapoH"}};

// Each base string is METHOD&encoded-URI&encoded-parameters. The pairs, with the query ones merged
// in, are sorted by encoded name and so are encoded twice. For example, in the caption a blank
// becomes %20 and then %2520, "&" becomes %26 and then %2526, and the check mark's UTF-8 bytes E2
// 9C 93 end as %25E2%259C%2593.
INSTANTIATE_TEST_SUITE_P(
    Examples, ZGOAuthSignatureTest,
    testing::Values(
        // RFC 5849 section 1.2: the signed request for a protected photo.
        SignatureCase{"RfcPhotoRequest", "GET", QUrl("http://photos.example.net/photos?file=vacation.jpg&size=original"),
                      kProtocolGet, "kd94hf93k423kf44", "pfkkdhi9sl3r4s00",
                      "GET&http%3A%2F%2Fphotos.example.net%2Fphotos&file%3Dvacation.jpg%26oauth_consumer_key%3Ddpf43f3p2l4k3"
                      "l03%26oauth_nonce%3DchapoH%26oauth_signature_method%3DHMAC-SHA1%26oauth_timestamp%3D137131202%26oauth_"
                      "token%3Dnnpp935s01sl7vtp%26size%3Doriginal",
                      "MdpQcU8iPSUjWoN/UDMsK2sui9I="},
        // RFC 5849 section 1.2: the temporary credentials request with its callback.
        SignatureCase{"RfcInitiate", "POST", QUrl("https://photos.example.net/initiate"),
                      {{"oauth_consumer_key", "dpf43f3p2l4k3l03"},
                       {"oauth_signature_method", "HMAC-SHA1"},
                       {"oauth_timestamp", "137131200"},
                       {"oauth_nonce", "wIjqoS"},
                       {"oauth_callback", "http://printer.example.com/ready"}},
                      "kd94hf93k423kf44", "",
                      "POST&https%3A%2F%2Fphotos.example.net%2Finitiate&oauth_callback%3Dhttp%253A%252F%252Fprinter.example"
                      ".com%252Fready%26oauth_consumer_key%3Ddpf43f3p2l4k3l03%26oauth_nonce%3DwIjqoS%26oauth_signature_"
                      "method%3DHMAC-SHA1%26oauth_timestamp%3D137131200",
                      "74KNZJeDHnMBp0EMJ9ZHt/XKycU="},
        // A photo post: text fields with blanks, "&" and a non-ASCII character.
        SignatureCase{"TumblrPhotoPost", "POST", QUrl("https://api.tumblr.com/v2/blog/first-blog/post"),
                      {{"type", "photo"},
                       {"caption", QString::fromUtf8("Made with Loopsmith & friends \u2713")},
                       {"tags", "gif"},
                       {"oauth_consumer_key", "ck"},
                       {"oauth_token", "at"},
                       {"oauth_signature_method", "HMAC-SHA1"},
                       {"oauth_timestamp", "1700000000"},
                       {"oauth_nonce", "n0nce"},
                       {"oauth_version", "1.0"}},
                      "cs", "ats",
                      "POST&https%3A%2F%2Fapi.tumblr.com%2Fv2%2Fblog%2Ffirst-blog%2Fpost&caption%3DMade%2520with%2520Loop"
                      "smith%2520%2526%2520friends%2520%25E2%259C%2593%26oauth_consumer_key%3Dck%26oauth_nonce%3Dn0nce%26"
                      "oauth_signature_method%3DHMAC-SHA1%26oauth_timestamp%3D1700000000%26oauth_token%3Dat%26oauth_"
                      "version%3D1.0%26tags%3Dgif%26type%3Dphoto",
                      "/glMsSp+RRk+B4c6He5DKEwfNEA="}),
    [](const testing::TestParamInfo<SignatureCase> &info) { return std::string(info.param.name); });

// RFC 5849 section 3.4.1.1: parameter normalisation with repeated names, encoded
// values in the query and an empty value.
TEST(ZGOAuth1, RfcBaseStringNormalisesParameters)
{
    // The query values are already percent-encoded and are decoded before signing. b5=%3D%253D
    // gives "=%3D", which encodes back to %3D%253D and then to %253D%25253D in the base. The name
    // c%40 gives "c@", then c%40, then c%2540.
    const QUrl url(QStringLiteral("http://example.com/request?b5=%3D%253D&a3=a&c%40=&a2=r%20b"));
    // c2 has an empty value yet still appears as "c2=". a3 is repeated across query and
    // parameters, and equal names are ordered by encoded value, so "2%20q" sorts before "a".
    const ZGOAuthParameters parameters{{"c2", ""},
                                       {"a3", "2 q"},
                                       {"oauth_consumer_key", "9djdj82h48djs9d2"},
                                       {"oauth_token", "kkg2d1bg8f75shh5"},
                                       {"oauth_signature_method", "HMAC-SHA1"},
                                       {"oauth_timestamp", "137131201"},
                                       {"oauth_nonce", "7d8f3e4a"}};
    EXPECT_EQ(ZGOAuthSignatureBaseString("POST", url, parameters).toStdString(),
              "POST&http%3A%2F%2Fexample.com%2Frequest&a2%3Dr%2520b%26a3%3D2%2520q%26a3%3Da%26b5%3D%253D%25253D%26c%2540"
              "%3D%26c2%3D%26oauth_consumer_key%3D9djdj82h48djs9d2%26oauth_nonce%3D7d8f3e4a%26oauth_signature_method%3D"
              "HMAC-SHA1%26oauth_timestamp%3D137131201%26oauth_token%3Dkkg2d1bg8f75shh5");
}

TEST(ZGOAuth1, BaseStringURIKeepsOnlyOtherPorts)
{
    // The scheme and host are lowercased, the default port 80 and the query are dropped, and the
    // path keeps its encoding and case.
    EXPECT_EQ(ZGOAuthBaseStringURI(QUrl("HTTP://Example.COM:80/r%20v/X?id=123")), "http://example.com/r%20v/X");
    // A non-default port survives, and the bare "/" path stays as it is.
    EXPECT_EQ(ZGOAuthBaseStringURI(QUrl("https://www.example.net:8080/?q=1")), "https://www.example.net:8080/");
    // With no path at all the URI still ends in "/", and 443 is dropped as the https default.
    EXPECT_EQ(ZGOAuthBaseStringURI(QUrl("https://example.net:443")), "https://example.net/");
}

TEST(ZGOAuth1, PercentEncodingLeavesOnlyUnreservedCharacters)
{
    // Only ALPHA, DIGIT and "-._~" pass through untouched.
    EXPECT_EQ(ZGOAuthPercentEncode(QStringLiteral("Ab9-._~")), "Ab9-._~");
    // Everything else, including "+", "*" and "/", becomes %XX with uppercase hex.
    EXPECT_EQ(ZGOAuthPercentEncode(QStringLiteral("a b+c*d/e=f&")), "a%20b%2Bc%2Ad%2Fe%3Df%26");
    // Non-ASCII is encoded byte by byte from UTF-8: é is C3 A9.
    EXPECT_EQ(ZGOAuthPercentEncode(QString::fromUtf8("\u00e9")), "%C3%A9");
}

// The header carries every protocol parameter once, and its signature verifies over
// the form fields and the protocol parameters.
TEST(ZGOAuth1, AuthorizationHeaderIsSignedOverFieldsAndProtocol)
{
    const QUrl url(QStringLiteral("https://api.example.com/v2/blog/b/post"));
    const ZGOAuthParameters fields{{"type", "photo"}, {"tags", "gif"}};
    const ZGOAuthCredentials credentials{"key", "secret", "token", "tokensecret"};
    // Passing the nonce "abc" and the timestamp "123" makes the header deterministic.
    // oauth_verifier is an extra protocol parameter, and "v 1" checks that a blank in it is
    // encoded.
    const QByteArray header = ZGOAuthAuthorizationHeader("POST", url, fields, credentials,
                                                         {{"oauth_verifier", "v 1"}}, "abc", "123");
    ASSERT_TRUE(header.startsWith("OAuth "));
    ZGOAuthParameters parsed;
    // mid(6) skips "OAuth ". Splitting on commas is enough because values are percent-encoded, so
    // any comma in a value would appear as %2C.
    for (QByteArray item : header.mid(6).split(',')) {
        item = item.trimmed();
        const qsizetype equals = item.indexOf('=');
        // Each item reads name="value". The value starts two places after "=" and excludes the
        // closing quote: for a="b" (size 5, equals at 1) that is mid(3, 1), which gives "b".
        parsed.append({QUrl::fromPercentEncoding(item.left(equals)),
                       QUrl::fromPercentEncoding(item.mid(equals + 2, item.size() - equals - 3))});
    }
    EXPECT_EQ(ZGOAuthValue(parsed, "oauth_consumer_key"), "key");
    EXPECT_EQ(ZGOAuthValue(parsed, "oauth_token"), "token");
    EXPECT_EQ(ZGOAuthValue(parsed, "oauth_verifier"), "v 1");
    EXPECT_EQ(ZGOAuthValue(parsed, "oauth_nonce"), "abc");
    EXPECT_EQ(ZGOAuthValue(parsed, "oauth_timestamp"), "123");
    // Not passed in by the test, so the header adds oauth_version itself.
    EXPECT_EQ(ZGOAuthValue(parsed, "oauth_version"), "1.0");
    // The form fields are not in the header but must be signed. The signature is checked by
    // rebuilding the base from the fields plus every header pair except oauth_signature.
    ZGOAuthParameters signedParameters = fields;
    QString signature;
    for (const auto &pair : parsed) {
        if (pair.first == QLatin1String("oauth_signature"))
            signature = pair.second;
        else
            signedParameters.append(pair);
    }
    EXPECT_EQ(ZGOAuthSignature(ZGOAuthSignatureBaseString("POST", url, signedParameters), "secret", "tokensecret"),
              signature.toLatin1());
}

TEST(ZGOAuth1, FormAnswersAreDecoded)
{
    // "%2F" decodes to "/" and "+" to a blank. The trailing "flag" has no "=" but still counts as
    // a pair, which gives size 3.
    const ZGOAuthParameters answer = ZGOAuthParseForm("oauth_token=ab%2Fc&oauth_token_secret=x+y&flag\n");
    EXPECT_EQ(ZGOAuthValue(answer, "oauth_token"), "ab/c");
    EXPECT_EQ(ZGOAuthValue(answer, "oauth_token_secret"), "x y");
    EXPECT_EQ(answer.size(), 3);
}

} // namespace
