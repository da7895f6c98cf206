#pragma once

#include <QString>
#include <functional>

// Shows a file selected in the user's file manager (the desktop's
// org.freedesktop.FileManager1 service); without that service, opens the folder
// holding the file. Never blocks: done is called later on the UI thread with
// whether the file or its folder was shown.
void ZGRevealFile(const QString &path, std::function<void(bool shown)> done);
