#pragma once

#include "Video/ZGAudioOutput.h"

#include <QElapsedTimer>
#include <QTimer>
#include <vector>

// A sound device whose clock the test sets: it plays `pace` seconds per second of
// wall time (0.98: a device running 2 % slow), pulling samples a little ahead as a
// real device does. It tells sound from the silence it was handed by the samples
// themselves (the test movies' sound is never zero), so a test can check what was
// heard without the player's own bookkeeping.
class ZGFakeAudioOutput : public ZGAudioOutput
{
public:
    explicit ZGFakeAudioOutput(double pace = 1.0, int sampleRate = 22050);

    bool isAvailable() const override { return available; }
    int sampleRate() const override { return m_rate; }
    int channelCount() const override { return 2; }
    void start(QIODevice *source) override;
    void stop() override;
    qint64 playedMicroseconds() const override;

    // Seconds of the movie's sound heard since the last start.
    double heardSeconds() const;
    QIODevice *source() const { return m_source; }
    int starts() const { return m_starts; }

    bool available = true;

private:
    void pull();
    qint64 playedFrames() const;

    const double m_pace;
    const int m_rate;
    QIODevice *m_source = nullptr;
    int m_starts = 0;
    QElapsedTimer m_since;
    QTimer m_puller;
    // Per sample frame handed out: whether it was sound.
    std::vector<bool> m_sound;
};
