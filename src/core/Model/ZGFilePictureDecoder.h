#pragma once

#include <QImage>
#include <QString>
#include <list>
#include <memory>
#include <mutex>

class ZGPictureSequence;

// Decodes pictures of multi-picture files (GIF, TIFF) again for frames whose
// pictures left the project's cache. A GIF's picture can only be read from the
// GIF's start, so it keeps a few open readers and hands each request the one that
// stands furthest along before the picture: requests in increasing order (playing,
// writing) read the file once. Thread-safe; requests run in parallel on different
// readers.
class ZGFilePictureDecoder
{
public:
    // Pictures come out with their longer side at most maxPixelSize.
    explicit ZGFilePictureDecoder(double maxPixelSize);
    ~ZGFilePictureDecoder();

    // Picture index (0-based) of the file; null when the file no longer has it.
    QImage pictureAt(const QString &path, int index);

private:
    static constexpr std::size_t kIdleReaders = 3;

    const double m_maxPixelSize;
    std::mutex m_mutex;
    // Idle readers, the one used last first.
    std::list<std::unique_ptr<ZGPictureSequence>> m_idle;
};
