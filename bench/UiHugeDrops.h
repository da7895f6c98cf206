#pragma once

#include <QList>
#include <QString>
#include <QUrl>

class ZGMainWindowController;

// A drop far larger than usual: many files, or one file of many pictures or one
// huge page.
struct ZGHugeDrop
{
    QString name;
    QList<QUrl> urls;
};

// A GIF of 10,000 pictures, a TIFF of 2,000 pages and a PDF whose first page is
// 200 x 200 inches, made once and kept in a folder of the temporary directory for
// later runs; empty when they cannot be written.
QList<ZGHugeDrop> ZGHugeInputFiles();

// Drops each onto an empty project in the window, twice. The first drop loads
// whole: the longest gap of the UI thread (against the 100 ms limit), the time to
// the first thumbnail (against 1 s), whether the 300-frame question came, and the
// peak memory the drop added against what it may take (the project's picture cache
// bound, the frames' previews and the strip's thumbnail cache bound). The second
// is cancelled once it has added a few hundred frames (at once for a file of one
// picture): the time from the cancel to the loader stopped, against 1 s.
// False when a drop did not end in time.
bool ZGMeasureHugeDrops(ZGMainWindowController &window, const QList<ZGHugeDrop> &drops);
