/*
 * Serves single pictures from movies through idle generators kept per path. A generator is taken
 * out under the mutex, used without it and put back afterwards. The one chosen is furthest along
 * without having passed the requested time. The generators returned longest ago are dropped once
 * more than kIdleGenerators are idle.
 */
#include "ZGVideoSampleDecoder.h"

#include "Video/ZGAssetImageGenerator.h"

ZGVideoSampleDecoder::ZGVideoSampleDecoder() = default;
ZGVideoSampleDecoder::~ZGVideoSampleDecoder() = default;

QImage ZGVideoSampleDecoder::pictureAt(const QString &moviePath, const ZGMediaTime &time)
{
    std::unique_ptr<ZGAssetImageGenerator> generator;
    {
        std::lock_guard lock(m_mutex);
        // The generator furthest along that has not passed the time; else any.
        const auto [first, last] = m_idle.equal_range(moviePath);
        auto best = first;
        double bestAt = -1;
        for (auto it = first; it != last; ++it) {
            const ZGMediaTime at = it->second.second->position();
            if (at.isValid() && at.seconds() <= time.seconds() && at.seconds() > bestAt) {
                best = it;
                bestAt = at.seconds();
            }
        }
        // With no idle generator for the path a new one is opened. With some, but none at or
        // before the time, the first is reused.
        if (first == last)
            best = m_idle.end();
        if (best != m_idle.end()) {
            generator = std::move(best->second.second);
            m_idle.erase(best);
        }
    }
    if (!generator) {
        // Requests run side by side on a pool: one thread per decoder keeps each small.
        generator = ZGAssetImageGenerator::create(moviePath, nullptr, ZGAssetImageGenerator::Threading::CallerOnly);
        if (!generator)
            return QImage();
    }
    const QImage picture = generator->copyImageAtTime(time);

    std::lock_guard lock(m_mutex);
    // m_uses numbers each return, so the smallest number marks the generator idle longest. The one
    // just returned can also be dropped if it is oldest.
    m_idle.emplace(moviePath, std::make_pair(++m_uses, std::move(generator)));
    while (m_idle.size() > kIdleGenerators) {
        auto oldest = m_idle.begin();
        for (auto it = m_idle.begin(); it != m_idle.end(); ++it) {
            if (it->second.first < oldest->second.first)
                oldest = it;
        }
        m_idle.erase(oldest);
    }
    return picture;
}
