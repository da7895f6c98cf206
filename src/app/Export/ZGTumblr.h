#pragma once

#include "Sharing/ZGTumblrClient.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

class ZGTumblrTokenStore;

// Names of the Tumblr notifications, as listeners know them (signals below and the
// export sheet's post callbacks).
inline constexpr char ZGTumblrDidGetBlogsNotification[] = "ZGTumblrDidGetBlogs";
inline constexpr char ZGTumblrUploadingNotification[] = "ZGTumblrUploading";
inline constexpr char ZGTumblrShareSucessfulNotification[] = "ZGTumblrShareSucessful";
inline constexpr char ZGTumblrShareFailedNotification[] = "ZGTumblrShareFailed";

// The Tumblr sign-in: the API client with the user's token pair, and the user's
// blog names. One per process, made on first use on the UI thread.
class ZGTumblr : public QObject
{
    Q_OBJECT

public:
    static ZGTumblr &tumblr();
    // Restores a saved sign-in and, when there is one, asks for the blog names.
    static void initTumblr();

    ZGTumblrClient &client() { return *m_client; }
    ZGTumblrTokenStore &tokenStore() { return *m_store; }
    // Talks to another service from now on (tests); signs out first.
    void setService(const ZGTumblrService &service);

    [[nodiscard]] bool isLogin() const { return m_client->isLogin(); }
    [[nodiscard]] QStringList blogs() const { return m_blogs; }
    // True once the blog names of this sign-in have arrived.
    [[nodiscard]] bool hasBlogs() const { return m_hasBlogs; }
    // The sign-in is kept in the settings file, as no secret service runs.
    [[nodiscard]] bool usesSettingsFile() const;

    // When signed in, asks the service for the blog names; didGetBlogs follows
    // when they arrive. Failures change nothing.
    void getBlogs();
    // Runs the web sign-in; on success the pair is saved and the blogs asked for.
    // done receives the error, empty on success.
    void login(std::function<void(const QString &error)> done);
    // Forgets the token pair here and where it was saved.
    void logout();

signals:
    // "ZGTumblrDidGetBlogs"
    void didGetBlogs();
    // Signed in or out.
    void loginChanged();

private:
    ZGTumblr();

    std::unique_ptr<ZGTumblrClient> m_client;
    ZGTumblrTokenStore *m_store;
    QStringList m_blogs;
    bool m_hasBlogs = false;
};
