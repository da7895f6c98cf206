#include "ZGUserDefaults.h"

#include "ZGBundleInfo.h"

#include <QSettings>

ZGUserDefaults &ZGUserDefaults::standardUserDefaults()
{
    static ZGUserDefaults defaults(std::make_unique<QSettings>(
        QSettings::IniFormat, QSettings::UserScope, ZGBundleInfoValue(QStringLiteral("CFBundleName")),
        ZGBundleInfoValue(QStringLiteral("CFBundleName"))));
    return defaults;
}

ZGUserDefaults::ZGUserDefaults(const QString &iniPath)
    : ZGUserDefaults(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{
}

ZGUserDefaults::ZGUserDefaults(std::unique_ptr<QSettings> settings)
    : m_settings(std::move(settings))
{
}

ZGUserDefaults::~ZGUserDefaults() = default;

void ZGUserDefaults::registerDefaults(const QVariantMap &defaults)
{
    const std::lock_guard lock(m_mutex);
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        m_registered.insert(it.key(), it.value());
}

QVariantMap ZGUserDefaults::registeredDefaults() const
{
    const std::lock_guard lock(m_mutex);
    return m_registered;
}

QVariant ZGUserDefaults::objectForKey(const QString &key) const
{
    const std::lock_guard lock(m_mutex);
    // A file that cannot be parsed reads as empty, so every key falls back to its default.
    const QVariant stored = m_settings->value(key);
    if (stored.isValid())
        return stored;
    return m_registered.value(key);
}

bool ZGUserDefaults::boolForKey(const QString &key) const
{
    const QVariant v = objectForKey(key);
    // INI files hand values back as text.
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        return s == QLatin1String("true") || s == QLatin1String("yes") || s.toLongLong() != 0;
    }
    return v.toBool();
}

qint64 ZGUserDefaults::integerForKey(const QString &key) const
{
    const QVariant v = objectForKey(key);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (ok)
        return n;
    return qint64(v.toDouble());
}

float ZGUserDefaults::floatForKey(const QString &key) const
{
    return objectForKey(key).toFloat();
}

double ZGUserDefaults::doubleForKey(const QString &key) const
{
    const QVariant v = objectForKey(key);
    // A float default widens to its exact float value (0.1f reads 0.100000001490116...).
    if (v.typeId() == QMetaType::Float)
        return double(v.toFloat());
    return v.toDouble();
}

QString ZGUserDefaults::stringForKey(const QString &key) const
{
    return objectForKey(key).toString();
}

void ZGUserDefaults::setObject(const QVariant &value, const QString &key)
{
    const std::lock_guard lock(m_mutex);
    m_settings->setValue(key, value);
}

void ZGUserDefaults::setBool(bool value, const QString &key)
{
    setObject(value, key);
}

void ZGUserDefaults::setInteger(qint64 value, const QString &key)
{
    setObject(value, key);
}

void ZGUserDefaults::setFloat(float value, const QString &key)
{
    setObject(value, key);
}

void ZGUserDefaults::removeObjectForKey(const QString &key)
{
    const std::lock_guard lock(m_mutex);
    m_settings->remove(key);
}

bool ZGUserDefaults::synchronize()
{
    const std::lock_guard lock(m_mutex);
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

QString ZGUserDefaults::fileName() const
{
    const std::lock_guard lock(m_mutex);
    return m_settings->fileName();
}
