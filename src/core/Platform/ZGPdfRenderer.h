#pragma once

#include <QImage>
#include <QString>

// The first page of a PDF file rendered on white paper at 72 dpi (one point is one
// pixel), at a lower resolution when needed so that the longer side is at most
// maxPixelSize (which must be positive). The answer is 32-bit premultiplied ARGB,
// or a null image for a missing, non-regular, empty, broken or locked file and for
// a page of zero size. Safe to call from any thread.
QImage ZGRenderPdfFirstPage(const QString &path, int maxPixelSize = 2000);
