#pragma once

#include <QString>
#include <QStringList>

// Rules the custom-size sheet applies to what the user enters.

// Each side of a custom size lies in 60 ... 2000 pixels; new sizes are 360 x 240.
inline constexpr double kCustomSideMinimum = 60;
inline constexpr double kCustomSideMaximum = 2000;
inline constexpr double kNewCustomWidth = 360;
inline constexpr double kNewCustomHeight = 240;

struct ZGClampedSide
{
    double value;
    bool outOfRange;
};

// The side brought into 60 ... 2000; a value that is not a number counts as 0.
ZGClampedSide ZGClampCustomSide(double side);

// The first of "Untitled", "Untitled_1", "Untitled_2", ... that is not among the
// custom sizes' names (exact, case-sensitive; presets are not looked at).
QString ZGUntitledCustomSizeName(const QStringList &customNames);
