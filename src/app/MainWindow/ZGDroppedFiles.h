#pragma once

#include <QList>
#include <QUrl>

// Files handed to the window at once (dropped, or named at launch), sorted for it.
struct ZGDroppedFiles
{
    QList<QUrl> photos; // everything that is not a movie, for the photo loader to judge
    QUrl movie;         // the first local movie file, if any
};

ZGDroppedFiles ZGSortDroppedFiles(const QList<QUrl> &urls);
