/*
 * Maps stored numbers back to mode enums through one range check against each enum's last value.
 */
#include "ZGProjectModes.h"

namespace {

template<typename Mode>
std::optional<Mode> modeFromNumber(qint64 number, Mode last)
{
    // Negatives are refused before the unsigned compare, where they would wrap; 3 as a size mode
    // gives nothing.
    if (number < 0 || quint64(number) > quint64(last))
        return std::nullopt;
    return Mode(number);
}

} // namespace

std::optional<ZGSizeMode> ZGSizeModeFromNumber(qint64 number)
{
    return modeFromNumber(number, ZGSizeModeStretch);
}

std::optional<ZGSeqType> ZGSeqTypeFromNumber(qint64 number)
{
    return modeFromNumber(number, ZGSeqTypeReverse);
}

std::optional<ZGFrameMode> ZGFrameModeFromNumber(qint64 number)
{
    return modeFromNumber(number, ZGFrameModeFPS);
}
