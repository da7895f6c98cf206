#pragma once

#include <QString>
#include <optional>

// A file size as users write it: "8MB", "500 KB", "2.5M", "750KiB" or plain bytes.
// K and M count in thousands (the way upload limits are stated), KiB and MiB in 1024s.
// Nothing for text that is not a positive size.
std::optional<qint64> ZGParseFileSize(const QString &text);

// A size for display, in the same units: "8 MB", "740 KB", "512 bytes".
QString ZGFormatFileSize(qint64 bytes);
