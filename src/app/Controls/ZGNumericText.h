#pragma once

#include <QString>

// Numbers read from text fields. Every "," is dropped first, so "1,500" reads as
// 1500; then leading blanks are skipped and the leading number is read, ignoring
// whatever follows it ("250 ms " reads as 250). Text without a number reads as 0.

// Whole numbers saturate at the limits of the type instead of wrapping.
qint64 ZGIntegerValueOfText(const QString &text);
double ZGDoubleValueOfText(const QString &text);
