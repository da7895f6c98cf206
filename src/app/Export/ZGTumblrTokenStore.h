#pragma once

#include <QObject>
#include <QString>
#include <functional>

// Where the Tumblr access token pair is kept: the desktop's secret service (through
// QtKeychain). Where no secret service answers, the preference keys "OAuthToken"
// and "OAuthTokenSecret", with the settings file made readable by the user alone.
class ZGTumblrTokenStore : public QObject
{
    Q_OBJECT

public:
    static constexpr char kOAuthToken[] = "OAuthToken";
    static constexpr char kOAuthTokenSecret[] = "OAuthTokenSecret";

    explicit ZGTumblrTokenStore(QObject *parent = nullptr);

    using ReadCallback = std::function<void(const QString &token, const QString &tokenSecret)>;
    // The saved pair (empty when none); a pair left in the preferences counts too.
    void read(ReadCallback done);
    // Saves the pair; done(true) when it went to the secret service.
    void write(const QString &token, const QString &tokenSecret, std::function<void(bool inKeychain)> done = {});
    // Forgets the pair in both places.
    void remove();
    // The last read or write found no secret service and used the settings file.
    [[nodiscard]] bool usesSettingsFile() const { return m_usesSettingsFile; }

private:
    void writeToSettings(const QString &token, const QString &tokenSecret);

    QString m_service;
    bool m_usesSettingsFile = false;
};
