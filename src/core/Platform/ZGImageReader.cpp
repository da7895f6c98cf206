#include "ZGImageReader.h"

#include "Platform/ZGPictureSequence.h"

#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

constexpr int kAllocationLimitMB = 512;

bool isReadableFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.isFile() && info.isReadable();
}

// Longer side at most maxPixelSize, keeping the proportions; never a zero side.
QSize cappedSize(QSize size, double maxPixelSize)
{
    const int cap = int(maxPixelSize);
    const int longer = std::max(size.width(), size.height());
    if (cap <= 0 || longer <= cap)
        return size;
    const double scale = double(cap) / longer;
    return QSize(std::max(1, int(std::lround(size.width() * scale))),
                 std::max(1, int(std::lround(size.height() * scale))));
}

} // namespace

QImage ZGReadCurrentPicture(QImageReader &reader, double maxPixelSize)
{
    const QSize raw = reader.size();
    if (maxPixelSize > 0 && raw.isValid()) {
        // The scaled size is applied before orientation, so cap the stored size.
        // The longer side is the same before and after orientation is applied.
        // Set for every picture: the pages of a TIFF may differ in size, and a
        // scaled size left from a larger page would distort a smaller one.
        const QSize target = cappedSize(raw, maxPixelSize);
        reader.setScaledSize(target != raw ? target : QSize());
    }
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // An indexed picture may carry indices beyond its palette: go to 32 bits at once.
    // In place: a decoded photo (RGB32) only changes its format tag, instead of being
    // copied into a second picture of the same size.
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    if (maxPixelSize > 0) {
        const QSize capped = cappedSize(image.size(), maxPixelSize);
        if (capped != image.size())
            image = image.scaled(capped, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

// Qt's default limit of 128 MB refuses 48-megapixel photos; 512 MB still refuses a
// header claiming 30000 x 30000 pixels. Set once, before the first decode.
static void configureReader()
{
    static std::once_flag once;
    std::call_once(once, [] { QImageReader::setAllocationLimit(kAllocationLimitMB); });
}

QImage ZGCreateThumbnailFromFile(const QString &path, double maxPixelSize)
{
    const std::unique_ptr<QImageReader> reader = ZGOpenImageReader(path);
    return reader ? ZGReadCurrentPicture(*reader, maxPixelSize) : QImage();
}

QImage ZGReadImageFile(const QString &path)
{
    return ZGCreateThumbnailFromFile(path, 0);
}

QSize ZGImageSizeOfFile(const QString &path)
{
    if (!isReadableFile(path))
        return {};
    QImageReader reader(path);
    if (!reader.canRead())
        return {};
    const QSize size = reader.size();
    return size.isEmpty() ? QSize() : size;
}

bool ZGImageFileFitsDecodeLimit(const QString &path, std::optional<ZGOversizedPicture> *tooLarge)
{
    const std::unique_ptr<QImageReader> reader = ZGOpenImageReader(path);
    const QSize size = reader ? reader->size() : QSize();
    if (size.isEmpty())
        return false;
    constexpr qint64 kBytesPerPixel = 4;
    qint64 maxPixels = qint64(kAllocationLimitMB) * 1024 * 1024 / kBytesPerPixel;
    // JPEG decodes straight at down to an eighth of each side; the other formats
    // decode whole, then scale.
    constexpr qint64 kJpegScaledArea = 8 * 8;
    if (reader->format() == "jpeg")
        maxPixels *= kJpegScaledArea;
    if (qint64(size.width()) * size.height() <= maxPixels)
        return true;
    if (tooLarge)
        *tooLarge = ZGOversizedPicture{size, maxPixels};
    return false;
}

int ZGImageCountOfFile(const QString &path)
{
    if (!isReadableFile(path))
        return 0;
    QImageReader reader(path);
    if (!reader.canRead())
        return 0;
    const int count = reader.imageCount();
    // Some handlers do not know their count before reading; they hold at least one.
    return count > 0 ? count : 1;
}

std::unique_ptr<QImageReader> ZGOpenImageReader(const QString &path)
{
    if (!isReadableFile(path))
        return nullptr;
    configureReader();
    auto reader = std::make_unique<QImageReader>(path);
    reader->setAutoTransform(true);
    if (!reader->canRead())
        return nullptr;
    return reader;
}

int ZGReadImagesOfFile(const QString &path, double maxPixelSize,
                       const std::function<bool(int index, const QImage &image)> &visit)
{
    ZGPictureSequence pictures(path, maxPixelSize);
    int handed = 0;
    for (QImage image = pictures.next(); !image.isNull(); image = pictures.next()) {
        ++handed;
        if (!visit(handed - 1, image))
            break;
    }
    return handed;
}
