/*
 * Keeps the token pair in the secret service as a single entry holding "token\ntokenSecret", and
 * falls back to two preference keys when the service fails. Each operation starts an asynchronous
 * QtKeychain job parented to the store. read and write act on the job's finished signal and record
 * in m_usesSettingsFile whether the settings file is in use. A read falls back to the preferences
 * whenever the keychain gives no usable pair, and a successful write removes the copy in the
 * preferences.
 */
#include "ZGTumblrTokenStore.h"

#include "Platform/ZGBundleInfo.h"
#include "Platform/ZGUserDefaults.h"

#include <QFile>
#include <qt6keychain/keychain.h>

namespace {

const QString kKeychainKey = QStringLiteral("Tumblr");

// The secret service is missing or unusable (as opposed to simply holding nothing).
bool noSecretService(QKeychain::Error error)
{
    // EntryNotFound counts as a working service that holds nothing, so the flag is not set for it.
    return error != QKeychain::NoError && error != QKeychain::EntryNotFound;
}

} // namespace

ZGTumblrTokenStore::ZGTumblrTokenStore(QObject *parent)
    : QObject(parent)
    , m_service(ZGBundleInfoValue(QStringLiteral("CFBundleIdentifier")))
{
}

void ZGTumblrTokenStore::read(ReadCallback done)
{
    auto *job = new QKeychain::ReadPasswordJob(m_service, this);
    job->setKey(kKeychainKey);
    connect(job, &QKeychain::Job::finished, this, [this, job, done = std::move(done)] {
        const QStringList pair = job->textData().split(QLatin1Char('\n'));
        // An entry with no newline, or with more than one, does not split into exactly two parts
        // and is treated like no entry. For example "abc\ndef" gives ["abc", "def"] and is used.
        if (job->error() == QKeychain::NoError && pair.size() == 2) {
            m_usesSettingsFile = false;
            done(pair[0], pair[1]);
            return;
        }
        // After a working but empty keychain the flag is false, yet the preferences are still
        // read, so a pair kept there earlier is still found.
        m_usesSettingsFile = noSecretService(job->error());
        const ZGUserDefaults &defaults = ZGUserDefaults::standardUserDefaults();
        done(defaults.stringForKey(kOAuthToken), defaults.stringForKey(kOAuthTokenSecret));
    });
    job->start();
}

void ZGTumblrTokenStore::write(const QString &token, const QString &tokenSecret,
                               std::function<void(bool inKeychain)> done)
{
    auto *job = new QKeychain::WritePasswordJob(m_service, this);
    job->setKey(kKeychainKey);
    job->setTextData(token + QLatin1Char('\n') + tokenSecret);
    // The strings are captured by value so the fallback can still write them once the job has
    // finished.
    connect(job, &QKeychain::Job::finished, this, [this, job, token, tokenSecret, done = std::move(done)] {
        const bool inKeychain = job->error() == QKeychain::NoError;
        m_usesSettingsFile = !inKeychain;
        if (inKeychain) {
            // A pair kept in the settings file before a keyring was running goes away.
            ZGUserDefaults &defaults = ZGUserDefaults::standardUserDefaults();
            defaults.removeObjectForKey(kOAuthToken);
            defaults.removeObjectForKey(kOAuthTokenSecret);
            defaults.synchronize();
        } else {
            // Any failed keychain write, whatever the error, puts the pair in the settings file.
            writeToSettings(token, tokenSecret);
        }
        if (done)
            done(inKeychain);
    });
    job->start();
}

void ZGTumblrTokenStore::writeToSettings(const QString &token, const QString &tokenSecret)
{
    ZGUserDefaults &defaults = ZGUserDefaults::standardUserDefaults();
    defaults.setObject(token, kOAuthToken);
    defaults.setObject(tokenSecret, kOAuthTokenSecret);
    defaults.synchronize();
    // Later saves replace the file keeping these permissions.
    QFile::setPermissions(defaults.fileName(), QFile::ReadOwner | QFile::WriteOwner);
}

void ZGTumblrTokenStore::remove()
{
    auto *job = new QKeychain::DeletePasswordJob(m_service, this);
    job->setKey(kKeychainKey);
    // The keychain delete is started without waiting for its result, while the preferences are
    // cleared at once. The usesSettingsFile flag is left unchanged.
    job->start();
    ZGUserDefaults &defaults = ZGUserDefaults::standardUserDefaults();
    defaults.removeObjectForKey(kOAuthToken);
    defaults.removeObjectForKey(kOAuthTokenSecret);
    defaults.synchronize();
}
