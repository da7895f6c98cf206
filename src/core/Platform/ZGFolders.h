#pragma once

#include <QString>

// The application's folder in the user's data folder (~/.local/share/<CFBundleName>);
// empty when the platform reports no data folder.
QString ZGApplicationSupportFolder();

// The scratch folder: <system temporary folder>/<CFBundleName>. Deleted at exit.
QString ZGScratchFolder();
