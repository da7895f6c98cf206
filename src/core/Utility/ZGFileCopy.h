#pragma once

#include <QString>

class QSaveFile;

// Saving a copy of a written file where the user chose.

// Puts a QSaveFile's data in place, or discards it. QSaveFile::commit() alone
// overlooks a failure to write out its last buffered bytes (a full disk), and would
// replace the old file with a cut-off one: the buffer is written out first, and a
// failure there cancels the write. True when the whole file is in place.
bool ZGCommitSaveFile(QSaveFile &file);

// Copies source over target without ever losing the old target: the data goes to
// a temporary file in the target's folder, which then replaces the target in one
// step. On failure the old target is untouched and no temporary file is left.
// A target that is a folder is never replaced. Keeps an existing target's
// permissions. False when the copy did not happen.
bool ZGCopyFileReplacing(const QString &source, const QString &target);

// path with its last extension replaced by ext ("picture.png" -> "picture.gif"),
// or ext appended when the file name has none. A leading dot starts a hidden
// name, not an extension.
QString ZGPathReplacingExtension(const QString &path, const QString &ext);
