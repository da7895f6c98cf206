#pragma once

#include <QString>

// Locates a file or folder among the application's resources ("Image Effect",
// "Stickers", ...). The first existing candidate wins:
//   $LOOPSMITH_RESOURCES/<relative>             (an explicit override)
//   <application dir>/../share/loopsmith/<relative>   (installed layout)
//   <application dir>/Resources/<relative>       (resources copied beside the program)
//   $LOOPSMITH_SOURCE_DIR/Resources/<relative>    (tests and runs from a build tree)
// An empty relative path names the resource folder itself. Empty when no candidate
// exists. Safe to call from any thread.
QString ZGResourcePath(const QString &relative);
