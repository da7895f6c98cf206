#include "ZGPdfRenderer.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <poppler-qt6.h>

namespace {

// poppler reports broken files on the standard error stream; they are answered
// with a null image instead.
void silencePoppler()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Poppler::setDebugErrorFunction([](const QString &, const QVariant &) {}, QVariant());
    });
}

} // namespace

QImage ZGRenderPdfFirstPage(const QString &path, int maxPixelSize)
{
    if (maxPixelSize <= 0 || path.isEmpty())
        return {};
    // Only regular files: a named pipe would block the reader forever.
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable() || info.size() == 0)
        return {};
    silencePoppler();

    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document || document->isLocked() || document->numPages() < 1)
        return {};
    const std::unique_ptr<Poppler::Page> page = document->page(0);
    if (!page)
        return {};

    // Points, with the page's rotation applied.
    const QSizeF points = page->pageSizeF();
    const double longer = std::max(points.width(), points.height());
    if (!(points.width() > 0 && points.height() > 0) || !std::isfinite(longer))
        return {};
    // A huge page would become a huge picture: lower the resolution instead.
    const double dpi = longer > maxPixelSize ? 72.0 * maxPixelSize / longer : 72.0;

    document->setPaperColor(Qt::white);
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    QImage image = page->renderToImage(dpi, dpi);
    if (image.isNull())
        return {};
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Rounding up a fractional page size can overshoot the cap by a pixel.
    if (std::max(image.width(), image.height()) > maxPixelSize)
        image = image.scaled(QSize(maxPixelSize, maxPixelSize), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}
