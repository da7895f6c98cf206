/*
 * Parses the leading integer or floating-point number from text after dropping commas, using one
 * regular expression per type that captures only the number.
 */
#include "ZGNumericText.h"

#include <QRegularExpression>
#include <limits>

namespace {

QString leadingNumber(const QString &text, const QRegularExpression &pattern)
{
    QString plain = text;
    plain.remove(QLatin1Char(','));
    const QRegularExpressionMatch match = pattern.match(plain);
    // Only the first capture group is returned; no match gives an empty string, which both callers
    // turn into 0.
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

qint64 ZGIntegerValueOfText(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QString number = leadingNumber(text, pattern);
    if (number.isEmpty())
        return 0;
    bool ok = false;
    const qint64 value = number.toLongLong(&ok);
    if (ok)
        return value;
    // The digits matched but toLongLong failed, which with this pattern means only overflow, so
    // the sign picks the limit: "-99999999999999999999" gives the minimum.
    return number.startsWith(QLatin1Char('-')) ? std::numeric_limits<qint64>::min()
                                               : std::numeric_limits<qint64>::max();
}

double ZGDoubleValueOfText(const QString &text)
{
    // Accepts forms such as "12", "12.", "12.5" and ".5", each with an optional exponent such as
    // "1e3".
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)"));
    const QString number = leadingNumber(text, pattern);
    return number.isEmpty() ? 0 : number.toDouble();
}
