/*
 * The single hub lives in a function-local static, built on first call.
 */
#include "ZGNotificationCenter.h"

ZGNotificationCenter &ZGNotificationCenter::defaultCenter()
{
    static ZGNotificationCenter center;
    return center;
}
