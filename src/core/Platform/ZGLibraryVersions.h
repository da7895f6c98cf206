#pragma once

#include <QList>
#include <QString>

// One library the program runs with, as shown in About and by --version.
struct ZGLibraryVersion
{
    QString name;
    QString version;
};

// The libraries doing the work, with the versions loaded at run time where the
// library can say (Qt, FFmpeg, ImageMagick, libimagequant, poppler) and the
// version built against otherwise (giflib has no run-time query).
QList<ZGLibraryVersion> ZGLibraryVersions();

// "NAME VERSION" of the application, then one "  library version" line each.
QString ZGVersionText(const QString &programName);
