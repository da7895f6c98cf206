#pragma once

#include <QDateTime>
#include <QString>

class QMimeData;

// Copies of GIFs handed to other applications through the clipboard. The copy lives
// in the application's cache folder so that it outlives the application (a chat
// application reads it when the user pastes); copies older than a week are removed.

inline constexpr int kSharedGifMaxAgeDays = 7;

// <cache folder>/Shared GIFs.
QString ZGSharedGifsFolder();

// Removes the GIFs in folder last changed more than kSharedGifMaxAgeDays before now.
void ZGPruneSharedGifs(const QString &folder, const QDateTime &now = QDateTime::currentDateTime());

// Prunes the folder, then copies gif into it under a new name. Answers the copy's
// path; empty (and the reason in error) when it could not be made.
QString ZGCopyGifForSharing(const QString &gif, QString *error = nullptr);

// The clipboard contents for a GIF file, as file managers and chat applications
// paste it: text/uri-list with the file: URL and x-special/gnome-copied-files
// ("copy" and the URL). No raw image/gif bytes: many chat applications would paste
// those as a still picture of the first frame.
QMimeData *ZGGifFileMimeData(const QString &path);
