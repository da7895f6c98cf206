/*
 * Parses a size written as a number, with an optional comma or point decimal, a K/M/G prefix, an
 * optional i for powers of 1024 and an optional B. Formats byte counts as bytes, KB or MB.
 */
#include "ZGFileSizeText.h"

#include <QRegularExpression>
#include <cmath>

std::optional<qint64> ZGParseFileSize(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d+(?:[.,]\\d+)?)\\s*([kKmMgG]?)(i?)([bB]?)\\s*$"));
    const auto m = re.match(text);
    // An "i" with no prefix, such as "5i", is refused.
    if (!m.hasMatch() || (!m.captured(3).isEmpty() && m.captured(2).isEmpty()))
        return std::nullopt;
    const double value = m.captured(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    const double base = m.captured(3).isEmpty() ? 1000.0 : 1024.0;
    const QString unit = m.captured(2).toLower();
    const double scale = unit == QLatin1String("k")   ? base
                         : unit == QLatin1String("m") ? base * base
                         : unit == QLatin1String("g") ? base * base * base
                                                      : 1.0;
    const double bytes = std::floor(value * scale);
    // Sizes under one byte, such as "0.5", are refused, as are those above 10^15 bytes.
    if (!(bytes >= 1) || bytes > 1e15)
        return std::nullopt;
    return qint64(bytes);
}

QString ZGFormatFileSize(qint64 bytes)
{
    if (bytes < 1000)
        return QStringLiteral("%1 bytes").arg(bytes);
    if (bytes < 1000 * 1000)
        return QStringLiteral("%1 KB").arg(QString::number(bytes / 1000.0, 'f', bytes < 10000 ? 1 : 0));
    return QStringLiteral("%1 MB").arg(QString::number(bytes / 1e6, 'f', bytes < 10 * 1000 * 1000 ? 2 : 1));
}
