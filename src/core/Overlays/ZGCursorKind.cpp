/*
 * Splits the turn into sixteenths of pi and maps each pair of opposite sectors to one resize
 * cursor.
 */
#include "ZGCursorKind.h"

#include <QtMath>

ZGCursorKind ZGCursorKindForNodeAngle(double a)
{
    constexpr double e = M_PI / 8;
    if ((a >= 0 && a < e) || a > 15 * e)
        return ZGCursorKind::ResizeUpDown;
    if (a > 7 * e && a < 9 * e)
        return ZGCursorKind::ResizeUpDown;
    if ((a >= e && a <= 3 * e) || (a >= 9 * e && a <= 11 * e))
        return ZGCursorKind::ResizeTopLeftToBottomRight;
    // A node at a = pi/2 (4e) falls between 3e and 5e and gets left-right.
    if ((a > 3 * e && a < 5 * e) || (a > 11 * e && a < 13 * e))
        return ZGCursorKind::ResizeLeftRight;
    if ((a > 5 * e && a < 7 * e) || (a > 13 * e && a < 20 * e))
        return ZGCursorKind::ResizeTopRightToBottomLeft;
    return ZGCursorKind::Arrow;
}
