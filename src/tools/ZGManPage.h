#pragma once

#include <QString>

// What a manual page says besides the program's own --help text.
struct ZGManPageInfo
{
    QString name;    // the program, e.g. "loopsmith-cli"
    QString summary; // one line for NAME
    QString version;
    QString date;    // YYYY-MM-DD
    QString seeAlso; // e.g. "loopsmith(1)"
};

// Turns a --help text into a manual page (man(7) macros). The help text is laid out
// as our programs print it: "usage:" lines, prose paragraphs, and sections whose
// heading ends with ":" and whose entries put the description at column 27.
QString ZGManPageFromUsage(const QString &usage, const ZGManPageInfo &info);
