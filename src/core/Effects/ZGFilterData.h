#pragma once

#include "CITwoFilter.h"

#include <QString>

// One catalogue entry: its composite filter and its display name.
struct ZGFilterData
{
    CITwoFilter filter;
    QString effectName;
};
