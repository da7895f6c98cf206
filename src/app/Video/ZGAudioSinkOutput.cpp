/*
 * Plays pulled sound through QAudioSink on the default output device. Device holds that device,
 * the chosen format and the current sink. The format is fixed at construction from the device's
 * preferred rate and channels, with 16-bit samples. Each start builds a new sink that pulls from
 * the source, and stop destroys it.
 */
#include "ZGAudioSinkOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <algorithm>

struct ZGAudioSinkOutput::Device
{
    QAudioDevice device = QMediaDevices::defaultAudioOutput();
    QAudioFormat format;
    std::unique_ptr<QAudioSink> sink;
};

ZGAudioSinkOutput::ZGAudioSinkOutput()
    : d(std::make_unique<Device>())
{
    const QAudioFormat preferred = d->device.preferredFormat();
    // A preferred rate of zero or less falls back to 48000 Hz.
    d->format.setSampleRate(preferred.sampleRate() > 0 ? preferred.sampleRate() : 48000);
    // For example, a 6-channel preference becomes 2, and 0 becomes 1.
    d->format.setChannelCount(std::clamp(preferred.channelCount(), 1, 2));
    d->format.setSampleFormat(QAudioFormat::Int16);
}

ZGAudioSinkOutput::~ZGAudioSinkOutput()
{
    stop();
}

bool ZGAudioSinkOutput::isAvailable() const
{
    return !d->device.isNull() && d->device.isFormatSupported(d->format);
}

int ZGAudioSinkOutput::sampleRate() const
{
    return d->format.sampleRate();
}

int ZGAudioSinkOutput::channelCount() const
{
    return d->format.channelCount();
}

void ZGAudioSinkOutput::start(QIODevice *source)
{
    // Stopping first makes a second start replace the running sink.
    stop();
    if (!isAvailable())
        return;
    d->sink = std::make_unique<QAudioSink>(d->device, d->format);
    d->sink->start(source);
}

void ZGAudioSinkOutput::stop()
{
    if (d->sink) {
        d->sink->stop();
        d->sink.reset();
    }
}

qint64 ZGAudioSinkOutput::playedMicroseconds() const
{
    if (!d->sink)
        return 0;
    // What the sink took, less what it still holds for the device.
    const qint64 held = d->format.durationForBytes(std::max<qsizetype>(d->sink->bufferSize() - d->sink->bytesFree(), 0));
    // Clamped, because early on the held time can exceed what was processed.
    return std::max<qint64>(d->sink->processedUSecs() - held, 0);
}
