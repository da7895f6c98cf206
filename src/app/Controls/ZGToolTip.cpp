/*
 * Appends the shortcut in native text inside parentheses, or returns the text alone.
 */
#include "ZGToolTip.h"

QString ZGToolTip(const QString &what, const QKeySequence &shortcut)
{
    if (shortcut.isEmpty())
        return what;
    return QStringLiteral("%1 (%2)").arg(what, shortcut.toString(QKeySequence::NativeText));
}
