#pragma once

#include <QString>
#include <QStringList>

// What the `loopsmith` command line asks for. Read before any window machinery
// starts, so that --help and --version work without a display.
struct ZGAppArguments
{
    enum Action { Run, Help, Version, BadUsage } action = Run;
    QStringList files; // Run: files and addresses to open, in order
    QString error;     // BadUsage: what was wrong
};

// Parses the arguments after the program name. Qt's own options (-platform NAME,
// -style NAME, -reverse, ...) are let through for QApplication; any other word
// that starts with "-" before "--" is bad usage.
ZGAppArguments ZGParseAppArguments(const QStringList &args);

// Everything `loopsmith --help` prints; the manual page is made from it.
QString ZGAppUsage();
