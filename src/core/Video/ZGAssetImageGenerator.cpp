#include "ZGAssetImageGenerator.h"

#include "Platform/ZGStrings.h"
#include "Video/ZGLibav.h"
#include "Video/ZGVideoPicture.h"

extern "C" {
#include <libavutil/display.h>
}

#include <QFileInfo>
#include <QThread>
#include <cmath>
#include <limits>
#include <mutex>
#include <vector>

namespace {

constexpr qint64 kNoTime = std::numeric_limits<qint64>::min();

bool isStillPictureFormat(const AVInputFormat *format)
{
    const QByteArray name(format->name);
    return name == "image2" || name.endsWith("_pipe");
}

AVStream *firstVideoStream(AVFormatContext *format)
{
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        AVStream *stream = format->streams[i];
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO
            && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            return stream;
    }
    return nullptr;
}

// Clockwise quarter turns that show the stream upright; an all-zero matrix turns nothing.
int quarterTurnsOf(const AVStream *stream)
{
    const uint8_t *matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr);
    if (!matrix)
        return 0;
    const double counterClockwise = av_display_rotation_get(reinterpret_cast<const int32_t *>(matrix));
    if (!std::isfinite(counterClockwise))
        return 0;
    const long turns = std::lround(-counterClockwise / 90.0);
    return int(((turns % 4) + 4) % 4);
}

bool fail(QString *error, const char *key)
{
    if (error)
        *error = ZGLocalizedString(key);
    return false;
}

} // namespace

struct ZGAssetImageGenerator::Impl
{
    ZGFormatHandle format;
    ZGCodecHandle codec;
    ZGPacketHandle packet{av_packet_alloc()};
    ZGFrameHandle current{av_frame_alloc()};
    ZGFrameHandle next{av_frame_alloc()};
    AVStream *stream = nullptr;
    ZGVideoAsset asset;
    qint64 startPts = 0;

    bool hasCurrent = false;
    bool hasNext = false;
    bool draining = false;
    bool ended = false;
    qint64 currentUnits = kNoTime;
    qint64 nextUnits = kNoTime;
    QImage currentPicture;
    int seeks = 0;
    // The decoding pass began at the movie's start (opening, or a seek to 0).
    bool passFromStart = true;
    qint64 passStartUnits = 0;
    // A pass from the start found no frame at all: every time answers none.
    bool noFrames = false;

    ZGVideoPicture converter;

    bool open(const QString &path, QString *error, Threading threading);
    bool findStreamInfo(const QString &path);
    qint64 unitsOf(int64_t pts) const
    {
        return av_rescale_q(pts - startPts, stream->time_base, AVRational{1, asset.duration.scale});
    }
    int64_t ptsOf(qint64 units) const
    {
        return av_rescale_q(units, AVRational{1, asset.duration.scale}, stream->time_base) + startPts;
    }
    // Where forward decoding stands: the last frame decoded, else where the pass began.
    qint64 decodedUpTo() const { return hasNext ? nextUnits : hasCurrent ? currentUnits : passStartUnits; }
    qint64 keyFrameAtOrBefore(qint64 units) const;
    bool decodeInto(AVFrame *frame);
    bool fillNext();
    void promote();
    void seek(qint64 units);
    QImage pictureOfCurrent();
    QImage imageAt(qint64 units);
};

bool ZGAssetImageGenerator::Impl::open(const QString &path, QString *error, Threading threading)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return fail(error, "VideoNotAFile");
    AVFormatContext *opened = nullptr;
    if (avformat_open_input(&opened, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return fail(error, "VideoUnreadable");
    format.reset(opened);
    if (isStillPictureFormat(format->iformat))
        return fail(error, "VideoNotAMovie");
    if (!findStreamInfo(path))
        return fail(error, "VideoUnreadable");
    stream = firstVideoStream(format.get());
    if (!stream)
        return fail(error, "VideoNoTrack");
    for (unsigned i = 0; i < format->nb_streams; ++i)
        asset.hasAudio |= format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO;

    const AVCodecParameters *parameters = stream->codecpar;
    const AVCodec *decoder = avcodec_find_decoder(parameters->codec_id);
    if (!decoder)
        return fail(error, "VideoCodecUnsupported");
    if (parameters->width <= 0 || parameters->height <= 0 || stream->time_base.den <= 0
        || stream->time_base.num <= 0)
        return fail(error, "VideoUnreadable");

    const qint32 scale = stream->time_base.den;
    qint64 length = 0;
    if (stream->duration > 0 && stream->duration != AV_NOPTS_VALUE)
        length = av_rescale_q(stream->duration, stream->time_base, AVRational{1, scale});
    else if (format->duration > 0)
        length = av_rescale_q(format->duration, AV_TIME_BASE_Q, AVRational{1, scale});
    if (length <= 0)
        return fail(error, "VideoNoLength");

    asset.path = path;
    asset.duration = {length, scale};
    asset.quarterTurns = quarterTurnsOf(stream);
    const AVRational aspect = av_guess_sample_aspect_ratio(format.get(), stream, nullptr);
    int width = parameters->width;
    if (aspect.num > 0 && aspect.den > 0 && aspect.num != aspect.den)
        width = std::max(1, int(std::lround(double(width) * aspect.num / aspect.den)));
    asset.naturalSize = QSize(width, parameters->height);
    const AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    asset.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
    startPts = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;

    codec.reset(avcodec_alloc_context3(decoder));
    if (!codec || avcodec_parameters_to_context(codec.get(), parameters) < 0)
        return fail(error, "VideoUnreadable");
    codec->pkt_timebase = stream->time_base;
    switch (threading) {
    case Threading::Own:
        codec->thread_count = 0;
        break;
    case Threading::SparingACore:
        codec->thread_count = std::max(1, QThread::idealThreadCount() - 1);
        break;
    case Threading::CallerOnly:
        codec->thread_count = 1;
        break;
    }
    if (avcodec_open2(codec.get(), decoder, nullptr) < 0)
        return fail(error, "VideoCodecUnsupported");
    for (unsigned i = 0; i < format->nb_streams; ++i)
        format->streams[i]->discard = format->streams[i] == stream ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    return true;
}

// Probing normally decodes the first pictures only to learn their pixel format, which
// the scaler reads from each frame anyway; that decode would double the time to the
// first picture. So the probe parses headers only, and probes again in full when
// that leaves the picture size unknown.
bool ZGAssetImageGenerator::Impl::findStreamInfo(const QString &path)
{
    std::vector<AVDictionary *> options(format->nb_streams, nullptr);
    for (AVDictionary *&streamOptions : options)
        av_dict_set(&streamOptions, "skip_frame", "all", 0);
    const int probed = avformat_find_stream_info(format.get(), options.data());
    for (AVDictionary *&streamOptions : options)
        av_dict_free(&streamOptions);
    const AVStream *video = probed >= 0 ? firstVideoStream(format.get()) : nullptr;
    if (!video || (video->codecpar->width > 0 && video->codecpar->height > 0))
        return probed >= 0;
    AVFormatContext *reopened = nullptr;
    if (avformat_open_input(&reopened, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return false;
    format.reset(reopened);
    return avformat_find_stream_info(format.get(), nullptr) >= 0;
}

// The index holds decoding times, which run ahead of showing times by the decoder's
// reordering depth, while a seek lands on the last key frame shown at or before the
// time. Looking that depth earlier in the index finds a key frame the seek reaches.
qint64 ZGAssetImageGenerator::Impl::keyFrameAtOrBefore(qint64 units) const
{
    const qint64 reordering = qint64(std::max(codec->has_b_frames, 0) + 2) * asset.frameDurationUnits();
    const int index = av_index_search_timestamp(stream, ptsOf(units - reordering), AVSEEK_FLAG_BACKWARD);
    const AVIndexEntry *entry = index >= 0 ? avformat_index_get_entry(stream, index) : nullptr;
    return entry ? unitsOf(entry->timestamp) : kNoTime;
}

// Decodes the next frame in showing order; false at the end of the stream. A stream
// that breaks off ends there; damaged packets are skipped.
bool ZGAssetImageGenerator::Impl::decodeInto(AVFrame *frame)
{
    for (;;) {
        const int received = avcodec_receive_frame(codec.get(), frame);
        if (received == 0)
            return true;
        if (received != AVERROR(EAGAIN) || draining)
            return false;
        for (;;) {
            if (av_read_frame(format.get(), packet.get()) < 0) {
                avcodec_send_packet(codec.get(), nullptr);
                draining = true;
                break;
            }
            const bool ours = packet->stream_index == stream->index;
            const int sent = ours ? avcodec_send_packet(codec.get(), packet.get()) : -1;
            av_packet_unref(packet.get());
            if (sent == 0)
                break;
        }
    }
}

bool ZGAssetImageGenerator::Impl::fillNext()
{
    if (hasNext)
        return true;
    if (ended)
        return false;
    av_frame_unref(next.get());
    if (!decodeInto(next.get())) {
        ended = true;
        return false;
    }
    int64_t pts = next->best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE)
        pts = next->pts;
    // Frames without a time follow the one before by a frame's length.
    nextUnits = pts != AV_NOPTS_VALUE ? unitsOf(pts)
                                      : (decodedUpTo() == kNoTime ? 0 : decodedUpTo() + asset.frameDurationUnits());
    hasNext = true;
    return true;
}

void ZGAssetImageGenerator::Impl::promote()
{
    std::swap(current, next);
    currentUnits = nextUnits;
    hasCurrent = true;
    hasNext = false;
    currentPicture = QImage();
}

void ZGAssetImageGenerator::Impl::seek(qint64 units)
{
    ++seeks;
    passFromStart = units <= 0;
    passStartUnits = units;
    if (av_seek_frame(format.get(), stream->index, ptsOf(units), AVSEEK_FLAG_BACKWARD) < 0) {
        av_seek_frame(format.get(), stream->index, ptsOf(0), AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY);
        passFromStart = true;
        passStartUnits = 0;
    }
    avcodec_flush_buffers(codec.get());
    hasCurrent = hasNext = draining = ended = false;
    currentUnits = nextUnits = kNoTime;
    currentPicture = QImage();
}

QImage ZGAssetImageGenerator::Impl::pictureOfCurrent()
{
    if (currentPicture.isNull())
        currentPicture = converter.convert(current.get(), asset);
    return currentPicture;
}

QImage ZGAssetImageGenerator::Impl::imageAt(qint64 units)
{
    if (noFrames)
        return QImage();
    if (hasCurrent && currentUnits <= units && hasNext && units < nextUnits)
        return pictureOfCurrent();
    const qint64 keyFrame = keyFrameAtOrBefore(units);
    const bool backwards = hasCurrent && units < currentUnits;
    const bool pastKeyFrame = !ended && keyFrame != kNoTime && keyFrame > decodedUpTo();
    qint64 seekTarget = units;
    bool sought = false;
    qint64 backStep = asset.duration.scale / 2;
    if (backwards || pastKeyFrame || (ended && !hasCurrent)) {
        seek(seekTarget);
        sought = true;
    }
    for (;;) {
        while (fillNext()) {
            if (hasCurrent && nextUnits > units)
                break;
            promote();
            // A frame starting at the time itself is on screen then, whatever follows:
            // no need to decode on (the first picture comes that much sooner).
            if (currentUnits >= units)
                break;
        }
        // A seek can land just after the time (a key frame shown later than it is
        // stored), or in data that is missing (a stream that breaks off): go further
        // back, twice as far each time, until a frame at or before the time comes first.
        const bool landedLate = sought && seekTarget > 0 && (!hasCurrent || currentUnits > units);
        if (!landedLate)
            break;
        backStep *= 2;
        seekTarget = std::max<qint64>(0, seekTarget - backStep);
        seek(seekTarget);
    }
    if (!hasCurrent && ended && passFromStart)
        noFrames = true;
    return hasCurrent ? pictureOfCurrent() : QImage();
}

ZGAssetImageGenerator::ZGAssetImageGenerator(std::unique_ptr<Impl> impl)
    : d(std::move(impl))
{
}

ZGAssetImageGenerator::~ZGAssetImageGenerator() = default;

std::unique_ptr<ZGAssetImageGenerator> ZGAssetImageGenerator::create(const QString &path, QString *error,
                                                                     Threading threading)
{
    // Damaged movies are reported by what they answer; libav's own chatter would
    // only fill the terminal.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
    auto impl = std::make_unique<Impl>();
    if (!impl->packet || !impl->current || !impl->next || !impl->open(path, error, threading))
        return nullptr;
    return std::unique_ptr<ZGAssetImageGenerator>(new ZGAssetImageGenerator(std::move(impl)));
}

const ZGVideoAsset &ZGAssetImageGenerator::asset() const
{
    return d->asset;
}

void ZGAssetImageGenerator::setMaximumSize(const QSize &size)
{
    d->converter.setMaximumSize(size);
    d->currentPicture = QImage();
}

void ZGAssetImageGenerator::setAppliesPreferredTrackTransform(bool applies)
{
    d->converter.setAppliesTransform(applies);
    d->currentPicture = QImage();
}

QImage ZGAssetImageGenerator::copyImageAtTime(const ZGMediaTime &time)
{
    if (!time.isValid())
        return QImage();
    const qint64 units =
        time.scale == d->asset.duration.scale
            ? time.value
            : av_rescale_q(time.value, AVRational{1, time.scale}, AVRational{1, d->asset.duration.scale});
    return d->imageAt(units);
}

std::optional<ZGVideoFrame> ZGAssetImageGenerator::nextFrame()
{
    if (!d->fillNext())
        return std::nullopt;
    d->promote();
    return ZGVideoFrame{{d->currentUnits, d->asset.duration.scale}, d->pictureOfCurrent()};
}

bool ZGAssetImageGenerator::skipFrame()
{
    if (!d->fillNext())
        return false;
    d->promote();
    return true;
}

int ZGAssetImageGenerator::seekCount() const
{
    return d->seeks;
}

ZGMediaTime ZGAssetImageGenerator::position() const
{
    if (!d->hasCurrent)
        return {};
    return {d->currentUnits, d->asset.duration.scale};
}
