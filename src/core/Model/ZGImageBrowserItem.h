#pragma once

#include "Video/ZGMediaTime.h"

#include <QImage>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

// Which field represents an item in an image browser.
enum class ZGImageRepType { NSImage, CGImage, Path };

// Where a frame taken from a movie can be decoded again.
struct ZGVideoSource
{
    QString moviePath;
    ZGMediaTime time;
};

// Where a picture of a multi-picture file (a GIF's or a TIFF's) can be decoded again.
struct ZGFilePicture
{
    QString filePath;
    int index = 0; // 0-based
};

// One entry of an image browser: a project frame, an effects entry or a sticker.
// It holds a file path, a decoded picture, or both. Items are shared
// (std::shared_ptr) and compared by identity. An item is made on one thread and
// handed to the main thread, which alone changes it afterwards (its title, its
// picture dropped on removal); background work reads ZGFrameSource values instead.
class ZGImageBrowserItem
{
public:
    ZGImageBrowserItem() = default;
    ZGImageBrowserItem(const ZGImageBrowserItem &) = delete;
    ZGImageBrowserItem &operator=(const ZGImageBrowserItem &) = delete;

    // A photo file: represented by its path, decoded on demand.
    static std::shared_ptr<ZGImageBrowserItem> forFile(const QString &path);
    // Picture `number` (1-based) of a multi-picture file, already decoded; its
    // made-up path is "<file>/<name>_frameNN". Like a movie's sample, the item keeps
    // a small preview and where to decode the picture again, and the project takes
    // the full picture into its bounded cache: a GIF of 10,000 pictures does not
    // hold 10,000 full pictures.
    static std::shared_ptr<ZGImageBrowserItem> forPictureOfFile(const QString &path, qint64 number,
                                                                const QImage &picture);
    // Sharp in a strip cell on an ordinary screen, at 48 KB for a 4:3 picture: a
    // preview stays with its frame for the project's life, so 1,000 frames of a movie
    // at twice this side would keep 150 MB more beside the bounded picture cache.
    static constexpr int kPreviewPixels = 128;
    // Sample `number` (0-based) of a movie; its made-up path is "<movie>/<name>_NN".
    static std::shared_ptr<ZGImageBrowserItem> forVideoSample(const QString &path, qint64 number,
                                                              const QImage &picture);
    // The same for the movie's picture at a time: the item keeps a small preview and
    // where to decode the picture again; the project takes the full picture into its
    // bounded cache when the frame is added (takeFullPicture).
    static std::shared_ptr<ZGImageBrowserItem> forVideoSample(const QString &path, qint64 number,
                                                              const QImage &picture, const ZGMediaTime &time);

    std::optional<ZGVideoSource> videoSource() const;
    std::optional<ZGFilePicture> filePicture() const;
    // The full picture made with the item, handed over once (null afterwards).
    QImage takeFullPicture();

    quint64 version() const;
    void setVersion(quint64 version);
    QImage cgimage() const;
    void setCgimage(const QImage &cgimage);
    QImage image() const;
    void setImage(const QImage &image);
    QString title() const;
    void setTitle(const QString &title);
    QString path() const;
    void setPath(const QString &path);
    ZGImageRepType repType() const;
    void setRepType(ZGImageRepType repType);

    // The last component of the path (file name with extension).
    QString imageKey() const;

    // What an image browser asks of its items.
    ZGImageRepType imageRepresentationType() const;
    // The image, the cgimage (QImage) or the path (QString), chosen by repType.
    QVariant imageRepresentation() const;
    // Changes whenever the representing picture is replaced, so browsers redraw.
    QString imageUID() const;
    // The title when set, else the path's file name without its extension.
    QString imageTitle() const;
    QString imageSubtitle() const;

private:
    quint64 m_version = 0;
    QImage m_cgimage;
    QImage m_image;
    QString m_title;
    QString m_path;
    ZGImageRepType m_repType = ZGImageRepType::NSImage;
    std::optional<ZGVideoSource> m_videoSource;
    std::optional<ZGFilePicture> m_filePicture;
    QImage m_fullPicture;
};

