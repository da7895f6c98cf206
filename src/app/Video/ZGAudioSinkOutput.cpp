#include "ZGAudioSinkOutput.h"

#include <QAudioSink>
#include <QMediaDevices>
#include <algorithm>

ZGAudioSinkOutput::ZGAudioSinkOutput()
    : m_device(QMediaDevices::defaultAudioOutput())
{
    const QAudioFormat preferred = m_device.preferredFormat();
    m_format.setSampleRate(preferred.sampleRate() > 0 ? preferred.sampleRate() : 48000);
    m_format.setChannelCount(std::clamp(preferred.channelCount(), 1, 2));
    m_format.setSampleFormat(QAudioFormat::Int16);
}

ZGAudioSinkOutput::~ZGAudioSinkOutput()
{
    stop();
}

bool ZGAudioSinkOutput::isAvailable() const
{
    return !m_device.isNull() && m_device.isFormatSupported(m_format);
}

int ZGAudioSinkOutput::sampleRate() const
{
    return m_format.sampleRate();
}

int ZGAudioSinkOutput::channelCount() const
{
    return m_format.channelCount();
}

void ZGAudioSinkOutput::start(QIODevice *source)
{
    stop();
    if (!isAvailable())
        return;
    m_sink = std::make_unique<QAudioSink>(m_device, m_format);
    m_sink->start(source);
}

void ZGAudioSinkOutput::stop()
{
    if (m_sink) {
        m_sink->stop();
        m_sink.reset();
    }
}
