#pragma once

#include "Video/ZGAudioOutput.h"

#include <memory>

// Plays the player's sound on the desktop's default output device, pulling 16-bit
// samples at the device's preferred rate; where no device exists it is unavailable
// and the player stays silent.
class ZGAudioSinkOutput : public ZGAudioOutput
{
public:
    ZGAudioSinkOutput();
    ~ZGAudioSinkOutput() override;

    bool isAvailable() const override;
    int sampleRate() const override;
    int channelCount() const override;
    void start(QIODevice *source) override;
    void stop() override;
    qint64 playedMicroseconds() const override;

private:
    // The multimedia types stay out of this header.
    struct Device;
    std::unique_ptr<Device> d;
};
