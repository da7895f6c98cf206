/*
 * Formats how long one pass of the animation lasts, the delay times the frame count, as the text
 * the export sheet shows.
 */
#include "ZGPlayTime.h"

#include <cmath>

QString ZGPlayTimeText(double delay, qint64 frameCount)
{
    const double total = delay * double(frameCount);
    // A zero frame count, a delay of zero or below, NaN or an infinite product all show as zero
    // time.
    if (!std::isfinite(total) || total <= 0)
        return QStringLiteral("00.00s");
    // Counting in whole hundredths lets a fraction that rounds up carry into the seconds.
    const auto hundredths = qint64(std::llround(total * 100.0));
    const qint64 seconds = hundredths / 100;
    const qint64 h = (seconds / 3600) % 24;
    const qint64 m = (seconds / 60) % 60;
    const qint64 s = seconds % 60;
    QString text;
    if (h > 0)
        text += QStringLiteral("%1:").arg(h, 2, 10, QLatin1Char('0'));
    if (m > 0)
        text += QStringLiteral("%1:").arg(m, 2, 10, QLatin1Char('0'));
    // For example, 0.1 s over 15 frames gives 150 hundredths, which is 1 second and 50 hundredths,
    // so "01.50s".
    text += QStringLiteral("%1.%2s").arg(s, 2, 10, QLatin1Char('0')).arg(hundredths % 100, 2, 10, QLatin1Char('0'));
    return text;
}
