/*
 * Splits the given URLs into at most one local movie and a list of photos, keeping the order of
 * the URLs.
 */
#include "ZGDroppedFiles.h"

#include "Utility/ZGFileUtility.h"

ZGDroppedFiles ZGSortDroppedFiles(const QList<QUrl> &urls)
{
    ZGDroppedFiles files;
    for (const QUrl &url : urls) {
        // Non-local URLs go to photos without a movie check. A second local movie is dropped and
        // ends up in neither field.
        if (!url.isLocalFile() || !ZGIsMovieFile(url.toLocalFile()))
            files.photos.append(url);
        else if (files.movie.isEmpty())
            files.movie = url;
    }
    return files;
}
