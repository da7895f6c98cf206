/*
 * Simulates a sound device on a clock the test sets. start keeps the source, clears the record of
 * what was handed out and restarts both the clock and a 5 ms pull timer. Each pull reads enough
 * 16-bit stereo frames to stay 0.05 s ahead of elapsed time times pace. Played frames follow the
 * same clock but are capped at the frames actually handed out, and heardSeconds counts the
 * non-silent ones among them.
 */
#include "ZGFakeAudioOutput.h"

#include <QIODevice>
#include <algorithm>

namespace {
// What the device holds ahead of what it plays.
constexpr double kHeldSeconds = 0.05;
} // namespace

ZGFakeAudioOutput::ZGFakeAudioOutput(double pace, int sampleRate)
    : m_pace(pace)
    , m_rate(sampleRate)
{
    m_puller.setInterval(5);
    QObject::connect(&m_puller, &QTimer::timeout, [this] { pull(); });
}

void ZGFakeAudioOutput::start(QIODevice *source)
{
    m_source = source;
    ++m_starts;
    m_sound.clear();
    m_since.start();
    m_puller.start();
}

void ZGFakeAudioOutput::stop()
{
    m_source = nullptr;
    m_puller.stop();
}

qint64 ZGFakeAudioOutput::playedFrames() const
{
    if (!m_since.isValid())
        return 0;
    return std::min<qint64>(qint64(double(m_since.nsecsElapsed() / 1000) * m_pace * m_rate / 1e6), qint64(m_sound.size()));
}

qint64 ZGFakeAudioOutput::playedMicroseconds() const
{
    return playedFrames() * 1'000'000 / m_rate;
}

double ZGFakeAudioOutput::heardSeconds() const
{
    const qint64 played = playedFrames();
    return double(std::count(m_sound.begin(), m_sound.begin() + played, true)) / m_rate;
}

void ZGFakeAudioOutput::pull()
{
    if (!m_source)
        return;
    // At pace 1 and 22050 Hz, one second in: (1 + 0.05) × 22050 = 23152 frames wanted in total,
    // less whatever was already read.
    const qint64 wanted = qint64((double(m_since.nsecsElapsed()) / 1e9 * m_pace + kHeldSeconds) * m_rate);
    const qint64 frames = wanted - qint64(m_sound.size());
    if (frames <= 0)
        return;
    const QByteArray read = m_source->read(frames * 4);
    const auto *samples = reinterpret_cast<const qint16 *>(read.constData());
    for (qsizetype i = 0; i + 1 < read.size() / 2; i += 2)
        m_sound.push_back(samples[i] != 0 || samples[i + 1] != 0);
}
