#pragma once

#include <QString>

// Process-wide services: folders and names for written GIFs, the URL scheme and
// the text form of a duration.

// <application data folder>/<CFBundleName>/Temporary Gifs; empty when there is no
// application data folder.
QString ZGTemporaryGifsFolder();

// Reserves a new file name in the temporary GIF folder (temporary.gif,
// temporary_001.gif, ...) by creating the file exclusively, so two writers never get
// the same name. The answer names an empty file the caller now owns; empty when the
// folder is missing and cannot be made or no file could be created.
QString ZGNewTemporaryGifPath();

// True when something already exists at path; otherwise makes the folder with all
// missing parents and answers whether that worked.
bool ZGCreateFolder(const QString &path);

// The first of folder/base.ext, folder/base_001.ext, folder/base_002.ext, ... at
// which nothing exists. Creates nothing.
QString ZGUniqueFilePath(const QString &folder, const QString &base, const QString &ext);

// The first scheme of the bundle's first URL type, else the bundle's name.
QString ZGURLScheme();

// "HH:MM:SS" of a duration; whole days are dropped, and a duration that is not a
// number reads as 0.
QString ZGFormatDuration(double seconds);
