#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <mutex>
#include <optional>

class QObject;

class QSettings;

// The per-user preference store. Registered defaults live in memory only and are
// answered while the user has not set a value; setting a value writes QSettings.
// Safe to use from any thread.
class ZGUserDefaults
{
public:
    // The process-wide store, backed by the user's QSettings file named after the
    // bundle's "CFBundleName".
    static ZGUserDefaults &standardUserDefaults();

    // A store on a given INI file (tests, tools).
    explicit ZGUserDefaults(const QString &iniPath);
    ~ZGUserDefaults();
    ZGUserDefaults(const ZGUserDefaults &) = delete;
    ZGUserDefaults &operator=(const ZGUserDefaults &) = delete;

    void registerDefaults(const QVariantMap &defaults);
    QVariantMap registeredDefaults() const;

    // The stored value, else the registered default, else an invalid QVariant.
    QVariant objectForKey(const QString &key) const;
    bool boolForKey(const QString &key) const;
    qint64 integerForKey(const QString &key) const;
    float floatForKey(const QString &key) const;
    double doubleForKey(const QString &key) const;
    QString stringForKey(const QString &key) const;

    void setObject(const QVariant &value, const QString &key);
    void setBool(bool value, const QString &key);
    void setInteger(qint64 value, const QString &key);
    void setFloat(float value, const QString &key);
    void removeObjectForKey(const QString &key);

    // Writes pending changes out now; false when the store could not be written
    // (a full disk, a read-only folder). The file then keeps what it held before, and
    // the changes stay pending for the next synchronize.
    bool synchronize();

    QString fileName() const;

private:
    explicit ZGUserDefaults(std::unique_ptr<QSettings> settings);

    // Whether the file on disk holds exactly the values of the store.
    bool fileHoldsTheStore(const QString &path) const;

    mutable std::mutex m_mutex;
    std::unique_ptr<QSettings> m_settings;
    // Writes QSettings would start by itself go through synchronize.
    std::unique_ptr<QObject> m_updateFilter;
    QVariantMap m_registered;
    // The values a failed write could not store, written again by the next one.
    std::optional<QVariantMap> m_unsaved;
};
