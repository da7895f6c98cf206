/*
 * Hands each picture request a reader of the same file, reusing the idle reader that can reach the
 * index and stands furthest along, or opening a new one. The mutex guards only the idle list, so
 * decoding runs outside it and requests decode in parallel. A reader that gave a picture goes to
 * the front of the list, and the back one is dropped past three.
 */
#include "ZGFilePictureDecoder.h"

#include "Platform/ZGPictureSequence.h"

ZGFilePictureDecoder::ZGFilePictureDecoder(double maxPixelSize)
    : m_maxPixelSize(maxPixelSize)
{
}

ZGFilePictureDecoder::~ZGFilePictureDecoder() = default;

QImage ZGFilePictureDecoder::pictureAt(const QString &path, int index)
{
    std::unique_ptr<ZGPictureSequence> sequence;
    {
        const std::lock_guard lock(m_mutex);
        auto best = m_idle.end();
        for (auto it = m_idle.begin(); it != m_idle.end(); ++it) {
            // Among readers of this path that can still reach index, the largest nextIndex wins:
            // with readers at 2 and 7 and index 9, the one at 7 is taken.
            if ((*it)->path() == path && (*it)->canReach(index)
                && (best == m_idle.end() || (*it)->nextIndex() > (*best)->nextIndex()))
                best = it;
        }
        if (best != m_idle.end()) {
            sequence = std::move(*best);
            m_idle.erase(best);
        }
    }
    if (!sequence)
        sequence = std::make_unique<ZGPictureSequence>(path, m_maxPixelSize);
    const QImage picture = sequence->pictureAt(index);
    // A reader that failed has ended: it is not kept.
    if (picture.isNull())
        return picture;
    const std::lock_guard lock(m_mutex);
    m_idle.push_front(std::move(sequence));
    if (m_idle.size() > kIdleReaders)
        m_idle.pop_back();
    return picture;
}
