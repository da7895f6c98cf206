#include "ZGPictureSequence.h"

#include "Platform/ZGImageReader.h"

#include <QImageReader>

ZGPictureSequence::ZGPictureSequence(const QString &path, double maxPixelSize)
    : m_path(path)
    , m_maxPixelSize(maxPixelSize)
    , m_reader(ZGOpenImageReader(path))
{
}

ZGPictureSequence::~ZGPictureSequence() = default;

bool ZGPictureSequence::canReach(int index) const
{
    return m_reader && index >= 0 && (index >= m_next || !m_reader->supportsAnimation());
}

bool ZGPictureSequence::stepToNext()
{
    if (!m_reader)
        return false;
    if (m_atNext)
        return true;
    // Qt's TIFF reader opens the file again for each page from where the last read
    // left it: put it back at the start, where the header is. An animation (GIF)
    // steps on every read and cannot jump, so it goes on while another picture is
    // coming.
    if (!m_reader->supportsAnimation())
        m_reader->device()->seek(0);
    if (!m_reader->jumpToNextImage() && !(m_reader->supportsAnimation() && m_reader->canRead())) {
        m_reader.reset();
        return false;
    }
    m_atNext = true;
    return true;
}

QImage ZGPictureSequence::next()
{
    if (!stepToNext())
        return {};
    const QImage image = ZGReadCurrentPicture(*m_reader, m_maxPixelSize);
    if (image.isNull()) {
        m_reader.reset();
        return {};
    }
    ++m_next;
    m_atNext = false;
    return image;
}

QImage ZGPictureSequence::pictureAt(int index)
{
    if (!canReach(index))
        return {};
    if (!m_reader->supportsAnimation() && index != m_next) {
        m_reader->device()->seek(0);
        if (!m_reader->jumpToImage(index)) {
            m_reader.reset();
            return {};
        }
        m_next = index;
        m_atNext = true;
    }
    // The pictures before it are decoded whole, as they are drawn over each other,
    // but not converted or scaled.
    while (m_next < index) {
        if (!stepToNext() || m_reader->read().isNull()) {
            m_reader.reset();
            return {};
        }
        ++m_next;
        m_atNext = false;
    }
    return next();
}
