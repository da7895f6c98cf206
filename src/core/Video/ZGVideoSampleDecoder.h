#pragma once

#include "Video/ZGMediaTime.h"

#include <QImage>
#include <QString>
#include <map>
#include <memory>
#include <mutex>

class ZGAssetImageGenerator;

// Decodes movie pictures again for frames whose pictures left the project's cache.
// It keeps a few open generators per movie and hands each request the one that
// stands closest before the time, so requests in increasing order (playing,
// writing) decode forward in one pass. Thread-safe; requests run in parallel on
// different generators.
class ZGVideoSampleDecoder
{
public:
    ZGVideoSampleDecoder();
    ~ZGVideoSampleDecoder();

    // The same picture the extraction took at that time; null when the movie cannot
    // be read.
    QImage pictureAt(const QString &moviePath, const ZGMediaTime &time);

private:
    static constexpr std::size_t kIdleGenerators = 3;

    std::mutex m_mutex;
    // Idle generators by movie, with the order they were last used in.
    std::multimap<QString, std::pair<quint64, std::unique_ptr<ZGAssetImageGenerator>>> m_idle;
    quint64 m_uses = 0;
};
