/*
 * Derives the anonymous client identifier. The machine id and the bundle's application id are each
 * parsed from hex text into 16 bytes, then combined by HMAC into an application-specific UUID.
 * When either id is unusable, a random UUID is made once and kept in the preferences.
 */
#include "ZGClientIdentifier.h"

#include "Platform/ZGBundleInfo.h"
#include "Platform/ZGUserDefaults.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QUuid>

namespace {

// 16 bytes is 128 bits, written as 32 hex digits.
constexpr qsizetype kIDBytes = 16;

// Reads at most a few lines: a machine-id file is one line of 33 bytes.
QByteArray readSmallFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // At most 256 bytes are read; longer content then fails the length check.
    return file.read(256);
}

bool isHexID(const QString &text)
{
    if (text.size() != 2 * kIDBytes)
        return false;
    for (const QChar c : text) {
        // Only lowercase digits pass, so a stored identifier in uppercase is replaced by a fresh
        // one.
        if (!(c.isDigit() || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

} // namespace

QByteArray ZGID128FromText(QStringView text)
{
    QString digits = text.trimmed().toString().toLower();
    // 36 is 32 digits plus the four dashes of the UUID form; dashes are removed only at exactly
    // that length.
    if (digits.size() == 2 * kIDBytes + 4)
        digits.remove(u'-');
    if (!isHexID(digits))
        return {};
    const QByteArray bytes = QByteArray::fromHex(digits.toLatin1());
    if (bytes.count('\0') == kIDBytes)
        return {};
    return bytes;
}

QString ZGAppSpecificID(const QByteArray &machineID, const QByteArray &applicationID)
{
    if (machineID.size() != kIDBytes || applicationID.size() != kIDBytes)
        return {};
    QByteArray id = QMessageAuthenticationCode::hash(applicationID, machineID,
                                                     QCryptographicHash::Sha256)
                        .left(kIDBytes);
    // Version 4, variant DCE: the same marking systemd gives its derived ids.
    id[6] = char((uchar(id[6]) & 0x0F) | 0x40);
    // The top two bits of byte 8 become 10: 0xF3 masks to 0x33 and becomes 0xB3.
    id[8] = char((uchar(id[8]) & 0x3F) | 0x80);
    // toHex writes lowercase, the form isHexID accepts.
    return QString::fromLatin1(id.toHex());
}

QString ZGClientIdentifier(const QString &machineIDPath, ZGUserDefaults &defaults)
{
    const QByteArray machineID =
        ZGID128FromText(QString::fromLatin1(readSmallFile(machineIDPath)));
    const QByteArray applicationID =
        ZGID128FromText(ZGBundleInfoValue(QStringLiteral("ZGApplicationID")));
    const QString derived = ZGAppSpecificID(machineID, applicationID);
    if (!derived.isEmpty())
        return derived;

    const QString stored = defaults.stringForKey(QLatin1String(kAnalyticsClientID));
    // A missing or malformed stored value falls through and is replaced.
    if (isHexID(stored))
        return stored;
    // Id128 gives 32 hex digits without braces or dashes, so it passes isHexID on the next launch.
    const QString fresh = QUuid::createUuid().toString(QUuid::Id128);
    defaults.setObject(fresh, QLatin1String(kAnalyticsClientID));
    // Written out at once so that the same identifier is read back on later launches.
    defaults.synchronize();
    return fresh;
}
