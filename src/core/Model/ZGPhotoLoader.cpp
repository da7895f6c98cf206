/*
 * Turns one file into frame items. GIF and TIFF files are decoded picture by picture now, while
 * other readable pictures become path items after the decode-limit check. A PDF is accepted after
 * a tiny test rendering of its first page. The result tells whether the type was recognised, how
 * many items add accepted, and the size when the picture was too large.
 */
#include "ZGPhotoLoader.h"

#include "Platform/ZGImageReader.h"
#include "Platform/ZGPdfRenderer.h"
#include "Utility/ZGFileUtility.h"

#include <QFileInfo>

namespace {

bool hasPdfExtension(const QString &path)
{
    return QFileInfo(path).suffix().toLower() == QLatin1String("pdf");
}

} // namespace

QImage ZGCreateFramePicture(const QString &path, int maxPixelSize)
{
    const QImage image = ZGCreateThumbnailFromFile(path, maxPixelSize);
    // PDF rendering is tried only when the reader gave nothing and the suffix is pdf.
    if (!image.isNull() || !hasPdfExtension(path))
        return image;
    return ZGRenderPdfFirstPage(path, maxPixelSize);
}

ZGPhotoLoadResult ZGLoadFramesFromFile(const QString &path, const std::function<bool()> &cancelled,
                                       const std::function<bool(std::shared_ptr<ZGImageBrowserItem>)> &add)
{
    ZGPhotoLoadResult result;
    if (ZGIsImageFile(path)) {
        result.recognised = true;
        const ZGBitmapType type = ZGBitmapTypeForPath(path);
        if (type == ZGBitmapTypeGIF || type == ZGBitmapTypeTIFF) {
            if (cancelled && cancelled())
                return result;
            // The reader's index is 0-based and forPictureOfFile takes the 1-based number;
            // answering false stops reading, either when add refuses or when cancellation is
            // asked.
            ZGReadImagesOfFile(path, kZGFrameMaxPixelSize, [&](int index, const QImage &picture) {
                if (!add(ZGImageBrowserItem::forPictureOfFile(path, index + 1, picture)))
                    return false;
                ++result.added;
                return !(cancelled && cancelled());
            });
        } else if (ZGImageFileFitsDecodeLimit(path, &result.tooLarge) && add(ZGImageBrowserItem::forFile(path))) {
            ++result.added;
        }
        // Said apart from an unreadable file: the user may scale the picture down.
        if (result.added == 0 && !result.tooLarge && (type == ZGBitmapTypeGIF || type == ZGBitmapTypeTIFF))
            ZGImageFileFitsDecodeLimit(path, &result.tooLarge);
    } else if (hasPdfExtension(path) && QFileInfo(path).isFile()) {
        result.recognised = true;
        // A tiny rendering tells a broken document from a readable one.
        constexpr int kProbeSize = 16;
        if (!ZGRenderPdfFirstPage(path, kProbeSize).isNull() && add(ZGImageBrowserItem::forFile(path)))
            ++result.added;
    }
    return result;
}
