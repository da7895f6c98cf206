#pragma once

#include <QString>

// The running system's version: QSysInfo::productVersion() read as
// major.minor.patch, missing or non-numeric parts counting as 0.

// True when the system is at least version (for example 10.8: major 10, minor 8).
// Only one decimal digit of minor version can be expressed.
bool ZGSystemVersionAtLeast(double version);

// "major.minor.patch" of the running system, for example "12.0.0".
QString ZGSystemVersionString();

// Makes the functions above answer for version instead of the running system;
// an empty string returns to the real one.
void ZGSetSystemVersionForTesting(const QString &version);
