#include "ZGCustomSizeRules.h"

#include <cmath>

ZGClampedSide ZGClampCustomSide(double side)
{
    if (std::isnan(side))
        side = 0;
    if (side < kCustomSideMinimum)
        return {kCustomSideMinimum, true};
    if (side > kCustomSideMaximum)
        return {kCustomSideMaximum, true};
    return {side, false};
}

QString ZGUntitledCustomSizeName(const QStringList &customNames)
{
    QString name = QStringLiteral("Untitled");
    // With C sizes at most C candidates are taken, so one of the first C + 1 is free.
    for (qsizetype n = 1; customNames.contains(name) && n <= customNames.size(); ++n)
        name = QStringLiteral("Untitled_%1").arg(n);
    return name;
}
