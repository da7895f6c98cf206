#include "ZGUserDefaults.h"

#include "ZGBundleInfo.h"

#include <QEvent>
#include <QFile>
#include <QSettings>
#include <unistd.h>

namespace {

// Turns the writes QSettings schedules for itself into checked ones.
class ZGSettingsUpdateFilter : public QObject
{
public:
    explicit ZGSettingsUpdateFilter(ZGUserDefaults *owner)
        : m_owner(owner)
    {
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::UpdateRequest)
            return false;
        m_owner->synchronize();
        return true;
    }

private:
    ZGUserDefaults *m_owner;
};

QVariantMap valuesOf(const QSettings &settings)
{
    QVariantMap values;
    for (const QString &key : settings.allKeys())
        values.insert(key, settings.value(key));
    return values;
}

} // namespace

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
    , m_updateFilter(std::make_unique<ZGSettingsUpdateFilter>(this))
{
    m_settings->installEventFilter(m_updateFilter.get());
}

ZGUserDefaults::~ZGUserDefaults()
{
    // Checked here: QSettings would otherwise write unchecked as it goes.
    synchronize();
}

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
    if (m_unsaved) {
        m_settings->clear();
        for (auto it = m_unsaved->cbegin(); it != m_unsaved->cend(); ++it)
            m_settings->setValue(it.key(), it.value());
    }
    // QSettings replaces its file through a temporary, but may not notice that the
    // disk filled up while the last bytes went out: a second name keeps the old file
    // (costing no space) until the new one is known whole.
    const QString path = m_settings->fileName();
    const QByteArray native = QFile::encodeName(path);
    const QByteArray kept = native + ".kept";
    ::unlink(kept.constData());
    const bool hadFile = ::link(native.constData(), kept.constData()) == 0;
    m_settings->sync();
    // A format error is about the file as it was read; the check below is about the new one.
    const bool ok = m_settings->status() != QSettings::AccessError && fileHoldsTheStore(path);
    if (ok) {
        m_unsaved.reset();
    } else {
        m_unsaved = valuesOf(*m_settings);
        if (hadFile)
            ::rename(kept.constData(), native.constData());
        else if (QFile::exists(path))
            QFile::remove(path);
    }
    ::unlink(kept.constData());
    return ok;
}

bool ZGUserDefaults::fileHoldsTheStore(const QString &path) const
{
    QStringList keys = m_settings->allKeys();
    keys.sort();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return keys.isEmpty() && !file.exists();
    // Every line of the file ends with a line break: a file cut off in a line lacks
    // its last one, a file cut off between lines lacks keys.
    if (file.size() > 0 && (!file.seek(file.size() - 1) || file.read(1) != "\n"))
        return false;
    file.close();
    // Read under a second name: QSettings answers a name it knows from memory.
    const QByteArray check = QFile::encodeName(path) + ".check";
    ::unlink(check.constData());
    if (::link(QFile::encodeName(path).constData(), check.constData()) != 0)
        return false;
    const QString checkPath = QFile::decodeName(check);
    bool same = false;
    {
        const QSettings written(checkPath, QSettings::IniFormat);
        QStringList writtenKeys = written.allKeys();
        writtenKeys.sort();
        same = written.status() == QSettings::NoError && writtenKeys == keys;
    }
    ::unlink(check.constData());
    return same;
}

QString ZGUserDefaults::fileName() const
{
    const std::lock_guard lock(m_mutex);
    return m_settings->fileName();
}
