#pragma once

#include <QString>
#include <memory>

class ZGAudioBuffer;

// Decodes a movie's first sound track on a thread of its own into a buffer of
// 16-bit interleaved samples at the output's rate and channel count, from a given
// time on. Opening the movie happens on that thread too, so that neither opening
// nor decoding ever holds up the caller.
class ZGVideoSound
{
public:
    ZGVideoSound(const QString &moviePath, int sampleRate, int channelCount);
    // Stops the decoding thread and waits for it.
    ~ZGVideoSound();
    ZGVideoSound(const ZGVideoSound &) = delete;
    ZGVideoSound &operator=(const ZGVideoSound &) = delete;

    // What an output pulls the samples from; owned by this object.
    ZGAudioBuffer *device() const;
    // Drops what is queued and decodes from the time (seconds) on; the output that
    // pulls the samples starts afresh.
    void start(double seconds);
    // The movie time of the sound heard once the output has played this long since the
    // start (the silence it was handed while decoding lagged does not count).
    double heardTime(qint64 playedMicroseconds);
    // Drops what is queued and stops decoding.
    void stop();

private:
    struct Worker;
    std::unique_ptr<Worker> d;
};
