/*
 * Plays a movie's sound by decoding it on a worker thread into a shared buffer, starting from a
 * requested time. Each start or stop raises a generation counter under the mutex and clears the
 * buffer. The worker thread sleeps on a condition variable until the generation changes, then
 * opens the movie once, seeks, decodes, resamples and pushes samples. After each push it checks
 * the generation, so a newer request or the destructor's quit makes it drop the old work. The
 * caller's thread only posts requests and reads timing through the buffer.
 */
#include "ZGVideoSound.h"

#include "Video/ZGAudioBuffer.h"
#include "Video/ZGLibav.h"

#include <QFile>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {
// One sample of AV_SAMPLE_FMT_S16, the format the resampler is set to produce.
constexpr int kBytesPerSample = 2;
// About a third of a second of sound is decoded ahead of the output.
constexpr int kBufferedSecondsDivisor = 3;
} // namespace

struct ZGVideoSound::Worker
{
    // The rate is raised to at least 1 and the channel count is clamped to 1–8, so later divisions
    // by rate and the default output layout stay valid. The buffer gets a third of a second in
    // bytes, for example 48000 × 2 × 2 / 3 = 64000 at 48 kHz stereo, plus the byte size of one
    // sample frame.
    Worker(const QString &moviePath, int sampleRate, int channelCount)
        : path(moviePath)
        , rate(std::max(sampleRate, 1))
        , channels(std::clamp(channelCount, 1, 8))
        , buffer(qsizetype(rate) * channels * kBytesPerSample / kBufferedSecondsDivisor, channels * kBytesPerSample)
        , thread([this] { run(); })
    {
    }

    // Setting quit and raising the generation under the lock makes both run() and current() stop
    // the thread. The join must finish before any member the thread uses is destroyed.
    ~Worker()
    {
        {
            std::lock_guard lock(mutex);
            quit = true;
            ++generation;
            buffer.clear();
        }
        wake.notify_all();
        thread.join();
    }

    void request(std::optional<double> from)
    {
        // Cleared under the lock, so that the clearing cannot hit what the new request
        // has decoded; a push of the old one that slips in after it is cleared by the
        // decoding thread when it takes up the new request.
        {
            std::lock_guard lock(mutex);
            startAt = from;
            ++generation;
            buffer.clear();
        }
        wake.notify_all();
    }

    // Polled by the decoder after every delivered frame; it turns false as soon as a newer request
    // or quit has arrived.
    bool current(quint64 g)
    {
        std::lock_guard lock(mutex);
        return g == generation && !quit;
    }

    bool open();
    bool restartResampler();
    void play(double from, quint64 g);
    bool deliver(const AVFrame *frame, double from, quint64 g);

    // Because handled is compared with generation, the wait needs no separate flag. Several
    // requests posted before the thread wakes collapse into the latest one.
    void run()
    {
        std::unique_lock lock(mutex);
        quint64 handled = 0;
        for (;;) {
            wake.wait(lock, [&] { return quit || generation != handled; });
            if (quit)
                return;
            handled = generation;
            const std::optional<double> from = startAt;
            // The lock is released while decoding, so request() and current() never wait for a
            // whole decode.
            lock.unlock();
            // Clears anything the previous request pushed after request() had already cleared the
            // buffer.
            buffer.clear();
            // The movie is opened at most once. After a failed open, later requests only clear the
            // buffer, and a stop (no time) never decodes.
            if (from && (opened || (!triedOpening && open())))
                play(*from, handled);
            lock.lock();
        }
    }

    const QString path;
    const int rate;
    const int channels;
    ZGAudioBuffer buffer;
    std::mutex mutex;
    std::condition_variable wake;
    bool quit = false;
    quint64 generation = 0;
    std::optional<double> startAt;
    // Used by the caller's thread only.
    double startedAt = 0;

    // Used by the decoding thread only.
    bool triedOpening = false;
    bool opened = false;
    ZGFormatHandle format;
    ZGCodecHandle codec;
    ZGResamplerHandle resampler;
    ZGPacketHandle packet{av_packet_alloc()};
    ZGFrameHandle frame{av_frame_alloc()};
    AVStream *stream = nullptr;
    std::vector<uint8_t> converted;

    // Declared last so that the thread starts only after every member it touches has been
    // constructed.
    std::thread thread;
};

// Returns false at the first failing step. triedOpening is already set by then, so the movie is
// never tried again.
bool ZGVideoSound::Worker::open()
{
    triedOpening = true;
    AVFormatContext *context = nullptr;
    if (!packet || !frame || avformat_open_input(&context, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return false;
    format.reset(context);
    if (avformat_find_stream_info(format.get(), nullptr) < 0)
        return false;
    const int index = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (index < 0)
        return false;
    stream = format->streams[index];
    const AVCodec *decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder)
        return false;
    codec.reset(avcodec_alloc_context3(decoder));
    if (!codec || avcodec_parameters_to_context(codec.get(), stream->codecpar) < 0)
        return false;
    codec->pkt_timebase = stream->time_base;
    if (avcodec_open2(codec.get(), decoder, nullptr) < 0)
        return false;
    // Every other stream is discarded, so av_read_frame skips their packets in the demuxer.
    for (unsigned i = 0; i < format->nb_streams; ++i)
        format->streams[i]->discard = format->streams[i] == stream ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    opened = true;
    return true;
}

// A context is built fresh for each play, because the decoder was flushed and old resampler delay
// must not carry over. An unspecified or empty input layout falls back to the default layout for
// its channel count, with at least one channel.
bool ZGVideoSound::Worker::restartResampler()
{
    AVChannelLayout in{};
    if (codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || codec->ch_layout.nb_channels <= 0)
        av_channel_layout_default(&in, std::max(codec->ch_layout.nb_channels, 1));
    else
        av_channel_layout_copy(&in, &codec->ch_layout);
    AVChannelLayout out{};
    av_channel_layout_default(&out, channels);
    SwrContext *context = nullptr;
    const bool made = swr_alloc_set_opts2(&context, &out, AV_SAMPLE_FMT_S16, rate, &in, codec->sample_fmt,
                                          codec->sample_rate, 0, nullptr) >= 0;
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&out);
    resampler.reset(context);
    return made && context && swr_init(context) >= 0;
}

// Converts the frame and queues the part from the time on; false when interrupted.
bool ZGVideoSound::Worker::deliver(const AVFrame *decoded, double from, quint64 g)
{
    // swr_get_out_samples gives an upper bound that includes samples the resampler still holds, so
    // converted is always large enough.
    const int room = swr_get_out_samples(resampler.get(), decoded->nb_samples);
    if (room <= 0)
        return true;
    converted.resize(std::size_t(room) * channels * kBytesPerSample);
    uint8_t *planes[1] = {converted.data()};
    const int made = swr_convert(resampler.get(), planes, room, const_cast<const uint8_t **>(decoded->extended_data),
                                 decoded->nb_samples);
    if (made <= 0)
        return true;
    // Output samples before the requested time are trimmed. For example, a frame stamped 9.9 s
    // with from = 10.0 at 48000 Hz gives skip = 4800, which is clamped to the made count, so
    // nothing is pushed.
    qsizetype skip = 0;
    const int64_t pts = decoded->best_effort_timestamp;
    if (pts != AV_NOPTS_VALUE) {
        const double at = pts * av_q2d(stream->time_base);
        if (at < from)
            skip = std::min<qsizetype>(made, qsizetype((from - at) * rate));
    }
    const qsizetype frameBytes = qsizetype(channels) * kBytesPerSample;
    if (skip >= made)
        return current(g);
    // A false push ends this request's decoding, just as a stale generation does.
    return buffer.push(reinterpret_cast<const char *>(converted.data()) + skip * frameBytes, (made - skip) * frameBytes)
        && current(g);
}

// Seeks backward to a point at or before the target in stream time base (offset by the stream's
// start time). deliver then trims samples that come before from.
void ZGVideoSound::Worker::play(double from, quint64 g)
{
    const int64_t target = int64_t(from / av_q2d(stream->time_base))
                           + (stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0);
    av_seek_frame(format.get(), stream->index, target, AVSEEK_FLAG_BACKWARD);
    // Flushing drops frames the decoder buffered before the seek.
    avcodec_flush_buffers(codec.get());
    if (!restartResampler())
        return;
    while (current(g)) {
        if (av_read_frame(format.get(), packet.get()) < 0)
            return;
        const bool ours = packet->stream_index == stream->index;
        const int sent = ours ? avcodec_send_packet(codec.get(), packet.get()) : -1;
        av_packet_unref(packet.get());
        // Packets of other streams, and packets the decoder refuses, are released and skipped.
        if (sent < 0)
            continue;
        while (avcodec_receive_frame(codec.get(), frame.get()) == 0) {
            const bool going = deliver(frame.get(), from, g);
            av_frame_unref(frame.get());
            if (!going)
                return;
        }
    }
}

ZGVideoSound::ZGVideoSound(const QString &moviePath, int sampleRate, int channelCount)
    : d(std::make_unique<Worker>(moviePath, sampleRate, channelCount))
{
}

ZGVideoSound::~ZGVideoSound() = default;

ZGAudioBuffer *ZGVideoSound::device() const
{
    return &d->buffer;
}

// The request comes first, so queued bytes are dropped before the buffer's count restarts.
// startedAt anchors heardTime.
void ZGVideoSound::start(double seconds)
{
    d->request(seconds);
    d->buffer.restartCount();
    d->startedAt = seconds;
}

// For example, 500000 µs at 48000 Hz stereo gives 24000 frames, which is 96000 bytes. If all of it
// is sound, this is 96000 / 192000 = 0.5 s past startedAt. The integer division rounds down to
// whole frames before scaling to bytes.
double ZGVideoSound::heardTime(qint64 playedMicroseconds)
{
    const qint64 frameBytes = qint64(d->channels) * kBytesPerSample;
    const qint64 played = playedMicroseconds * d->rate / 1'000'000 * frameBytes;
    return d->startedAt + double(d->buffer.soundBytesWithin(played)) / (frameBytes * d->rate);
}

// A request with no time lets the thread clear the buffer and go back to waiting.
void ZGVideoSound::stop()
{
    d->request(std::nullopt);
}
