#pragma once

#include <QtGlobal>

class QIODevice;

// Where a movie's sound is played. The player feeds it 16-bit interleaved samples
// through a device it pulls from; the desktop's sound output lives in the app, so
// that the engine needs no multimedia library and runs silent where there is none.
// Used on the thread that owns the player.
class ZGAudioOutput
{
public:
    virtual ~ZGAudioOutput() = default;

    // Whether there is a device to play on; without one the player stays silent.
    virtual bool isAvailable() const = 0;
    // The format the samples must have.
    virtual int sampleRate() const = 0;
    virtual int channelCount() const = 0;
    // Starts pulling samples from source (which outlives the playing).
    virtual void start(QIODevice *source) = 0;
    virtual void stop() = 0;
    // How much of what was pulled since start has been heard, in microseconds: what
    // the device still holds is not counted. The picture follows this clock, so it
    // must be the device's own, not the wall clock.
    virtual qint64 playedMicroseconds() const = 0;
};
