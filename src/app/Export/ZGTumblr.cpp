/*
 * Holds the process's one Tumblr sign-in: the API client with the token pair, a token store that
 * keeps the pair between runs, and the user's blog names. Restore reads the store into the client,
 * sign-in writes the client's pair to the store, and sign-out clears both; each emits
 * loginChanged. Restore and sign-in then call getBlogs, which fills the names, sets hasBlogs and
 * emits didGetBlogs.
 */
#include "ZGTumblr.h"

#include "Export/ZGTumblrTokenStore.h"
#include "Platform/ZGServices.h"
#include "Sharing/ZGTumblrAnswers.h"

#include <QCoreApplication>
#include <QPointer>

ZGTumblr &ZGTumblr::tumblr()
{
    static QPointer<ZGTumblr> shared;
    if (!shared) {
        shared = new ZGTumblr;
        // The application object owns it, so it goes before the network stack does.
        shared->setParent(QCoreApplication::instance());
    }
    return *shared;
}

void ZGTumblr::initTumblr()
{
    ZGTumblr &tumblr = ZGTumblr::tumblr();
    tumblr.m_store->read([&tumblr](const QString &token, const QString &tokenSecret) {
        // Both halves are needed: a half pair is ignored and leaves the client signed out.
        if (token.isEmpty() || tokenSecret.isEmpty())
            return;
        tumblr.m_client->setToken(token, tokenSecret);
        emit tumblr.loginChanged();
        tumblr.getBlogs();
    });
}

ZGTumblr::ZGTumblr()
    : m_client(std::make_unique<ZGTumblrClient>(ZGTumblrService::fromBundleInfo()))
    , m_store(new ZGTumblrTokenStore(this))
{
}

void ZGTumblr::setService(const ZGTumblrService &service)
{
    // The new client has no token, so this signs out; the stored pair is left as it is.
    m_client = std::make_unique<ZGTumblrClient>(service);
    m_blogs.clear();
    m_hasBlogs = false;
    emit loginChanged();
}

bool ZGTumblr::usesSettingsFile() const
{
    return m_store->usesSettingsFile();
}

void ZGTumblr::getBlogs()
{
    if (!isLogin())
        return;
    m_client->userInfo([this](const QJsonObject &response, const QString &error) {
        // On error the earlier names and hasBlogs stay as they were.
        if (!error.isEmpty())
            return;
        m_blogs = ZGTumblrBlogNames(response);
        m_hasBlogs = true;
        emit didGetBlogs();
    });
}

void ZGTumblr::login(std::function<void(const QString &error)> done)
{
    m_client->authenticate(ZGURLScheme(), [this, done = std::move(done)](const QString &error) {
        if (error.isEmpty()) {
            // Cleared first so the previous account's names are not taken for this one.
            // loginChanged fires now and again once the store has written, whatever the write's
            // result.
            m_hasBlogs = false;
            m_store->write(m_client->token(), m_client->tokenSecret(), [this](bool) { emit loginChanged(); });
            emit loginChanged();
            getBlogs();
        }
        // done runs on failure as well, with the error text.
        if (done)
            done(error);
    });
}

void ZGTumblr::logout()
{
    m_client->setToken(QString(), QString());
    m_store->remove();
    // The names stay in m_blogs, but hasBlogs is false until a new sign-in fetches them.
    m_hasBlogs = false;
    emit loginChanged();
}
