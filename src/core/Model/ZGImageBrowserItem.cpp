/*
 * Builds image browser items for photo files, pictures of multi-picture files and movie samples,
 * and answers the browser's questions from whichever field repType names. File pictures and timed
 * movie samples get a made-up path under the file's own path, a preview no larger than
 * kPreviewPixels on the longer side, a record of where to decode again, and the full picture kept
 * until takeFullPicture hands it over once. The identity string joins the picture's cache key to
 * the path, so a replaced picture reads as a new item.
 */
#include "ZGImageBrowserItem.h"


namespace {

// "/a/b/photo.jpg" gives "photo.jpg"; a trailing "/" is ignored.
QString lastPathComponent(const QString &path)
{
    qsizetype end = path.size();
    // Stops at 1 so a path of only slashes keeps one: "/" and "///" both trim to "/" and give an
    // empty name.
    while (end > 1 && path.at(end - 1) == u'/')
        --end;
    const QString trimmed = path.left(end);
    // With no slash lastIndexOf answers -1, so the whole string is kept.
    return trimmed.mid(trimmed.lastIndexOf(u'/') + 1);
}

// "cat.gif" gives "cat", "a.b.jpg" gives "a.b"; a leading dot is part of the name.
QString deletingPathExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // "name." gives "name"; ".hidden" has its dot at 0 and stays whole.
    return dot > 0 ? name.left(dot) : name;
}

// At least two digits: 01, 02, ..., 99, 100.
QString twoDigits(qint64 number)
{
    return QStringLiteral("%1").arg(number, 2, 10, QChar(u'0'));
}

QImage previewOf(const QImage &picture, int maxPixels)
{
    // Only shrinks: a 4000x3000 picture with 128 gives 128x96, a 100x50 one comes back as is.
    return std::max(picture.width(), picture.height()) > maxPixels
               ? picture.scaled(maxPixels, maxPixels, Qt::KeepAspectRatio, Qt::SmoothTransformation)
               : picture;
}

std::shared_ptr<ZGImageBrowserItem> pictureItem(const QString &path, const QImage &picture)
{
    auto item = std::make_shared<ZGImageBrowserItem>();
    item->setRepType(ZGImageRepType::CGImage);
    item->setPath(path);
    item->setCgimage(picture);
    return item;
}

} // namespace

std::shared_ptr<ZGImageBrowserItem> ZGImageBrowserItem::forFile(const QString &path)
{
    auto item = std::make_shared<ZGImageBrowserItem>();
    item->setRepType(ZGImageRepType::Path);
    item->setPath(path);
    return item;
}

std::shared_ptr<ZGImageBrowserItem> ZGImageBrowserItem::forPictureOfFile(const QString &path, qint64 number,
                                                                         const QImage &picture)
{
    const QString name = deletingPathExtension(lastPathComponent(path));
    // Picture 3 of "/x/cat.gif" becomes "/x/cat.gif/cat_frame03"; the stored index is number - 1,
    // back to 0-based.
    auto item = pictureItem(path + u'/' + name + QLatin1String("_frame") + twoDigits(number),
                            previewOf(picture, kPreviewPixels));
    item->m_filePicture = ZGFilePicture{path, int(number - 1)};
    item->m_fullPicture = picture;
    return item;
}

std::shared_ptr<ZGImageBrowserItem> ZGImageBrowserItem::forVideoSample(const QString &path, qint64 number,
                                                                       const QImage &picture)
{
    const QString name = deletingPathExtension(lastPathComponent(path));
    // Sample 0 of "/m/clip.mov" becomes "/m/clip.mov/clip_00"; this overload keeps the picture
    // unscaled.
    return pictureItem(path + u'/' + name + u'_' + twoDigits(number), picture);
}

std::shared_ptr<ZGImageBrowserItem> ZGImageBrowserItem::forVideoSample(const QString &path, qint64 number,
                                                                       const QImage &picture, const ZGMediaTime &time)
{
    // The item shows the preview; the full picture is kept apart for takeFullPicture.
    auto item = forVideoSample(path, number, previewOf(picture, kPreviewPixels));
    item->m_videoSource = ZGVideoSource{path, time};
    item->m_fullPicture = picture;
    return item;
}

std::optional<ZGVideoSource> ZGImageBrowserItem::videoSource() const
{
    return m_videoSource;
}

std::optional<ZGFilePicture> ZGImageBrowserItem::filePicture() const
{
    return m_filePicture;
}

QImage ZGImageBrowserItem::takeFullPicture()
{
    // Leaves a null picture behind, so a second call returns null.
    return std::exchange(m_fullPicture, QImage());
}

quint64 ZGImageBrowserItem::version() const
{
    return m_version;
}

void ZGImageBrowserItem::setVersion(quint64 version)
{
    m_version = version;
}

QImage ZGImageBrowserItem::cgimage() const
{
    return m_cgimage;
}

void ZGImageBrowserItem::setCgimage(const QImage &cgimage)
{
    m_cgimage = cgimage;
}

QImage ZGImageBrowserItem::image() const
{
    return m_image;
}

void ZGImageBrowserItem::setImage(const QImage &image)
{
    m_image = image;
}

QString ZGImageBrowserItem::title() const
{
    return m_title;
}

void ZGImageBrowserItem::setTitle(const QString &title)
{
    m_title = title;
}

QString ZGImageBrowserItem::path() const
{
    return m_path;
}

void ZGImageBrowserItem::setPath(const QString &path)
{
    m_path = path;
}

ZGImageRepType ZGImageBrowserItem::repType() const
{
    return m_repType;
}

void ZGImageBrowserItem::setRepType(ZGImageRepType repType)
{
    m_repType = repType;
}

QString ZGImageBrowserItem::imageKey() const
{
    // For a made-up path this is the "cat_frame03" part.
    return lastPathComponent(path());
}

ZGImageRepType ZGImageBrowserItem::imageRepresentationType() const
{
    return repType();
}

QVariant ZGImageBrowserItem::imageRepresentation() const
{
    switch (m_repType) {
    case ZGImageRepType::NSImage:
        return m_image;
    case ZGImageRepType::CGImage:
        return m_cgimage;
    case ZGImageRepType::Path:
        return m_path;
    }
    // Reached only for a value outside the three enumerators; gives an invalid QVariant.
    return {};
}

QString ZGImageBrowserItem::imageUID() const
{
    // A picture's cache key is unique to its pixel data, so replacing the picture
    // (or changing its pixels) gives the item a new identity.
    switch (m_repType) {
    case ZGImageRepType::NSImage:
        return QString::number(m_image.cacheKey()) + u'_' + m_path;
    case ZGImageRepType::CGImage:
        return QString::number(m_cgimage.cacheKey()) + u'_' + m_path;
    case ZGImageRepType::Path:
        break;
    }
    // Path items are identified by the path alone.
    return m_path;
}

QString ZGImageBrowserItem::imageTitle() const
{
    // isNull rather than isEmpty: a title set to an empty string shows empty instead of the file
    // name.
    if (!m_title.isNull())
        return m_title;
    return deletingPathExtension(lastPathComponent(m_path));
}

QString ZGImageBrowserItem::imageSubtitle() const
{
    return {};
}
