/*
 * Encodes short synthetic movies for tests through libavformat and libavcodec, and recognises
 * which frame a decoded picture shows. Writer holds the output container and the encoder contexts
 * and frees them when it leaves scope, so each function can return early on any failure.
 * ZGWriteTestMovie opens the output, configures and opens the video encoder, adds optional
 * display-matrix side data and an audio stream, and writes the header. It then converts each BGRA
 * picture to YUV through swscale and feeds it to Writer::send, flushes video, writes audio and
 * finally the trailer. The header must come before any packet, and the trailer only after both
 * encoders are flushed.
 */
#include "ZGTestMovies.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/display.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <QFile>
#include <QImage>
#include <QPainter>
#include <memory>

namespace {

// Owns the libav objects of one output file; each field stays null until its setup step succeeds.
struct Writer
{
    AVFormatContext *format = nullptr;
    AVCodecContext *video = nullptr;
    AVCodecContext *audio = nullptr;
    AVStream *videoStream = nullptr;
    AVStream *audioStream = nullptr;
    bool headerWritten = false;

    // avcodec_free_context accepts a pointer to a null context, and the I/O handle is closed only
    // when avio_open got far enough to set it.
    ~Writer()
    {
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        if (format) {
            if (format->pb)
                avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }

    // Passes one frame, or null to flush, to the encoder and writes every packet it returns until
    // the encoder asks for more input (EAGAIN) or is drained (EOF); any other code, or a failed
    // write, gives false. Packet times are moved from the codec's time base to the stream's.
    bool send(AVCodecContext *codec, AVStream *stream, AVFrame *frame)
    {
        if (avcodec_send_frame(codec, frame) < 0)
            return false;
        AVPacket *packet = av_packet_alloc();
        int result = 0;
        while ((result = avcodec_receive_packet(codec, packet)) == 0) {
            // Without a length the muxer's edit list would hide the last frame.
            if (packet->duration <= 0 && codec->codec_type == AVMEDIA_TYPE_VIDEO && codec->time_base.den < 1000)
                packet->duration = 1;
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(format, packet) < 0) {
                av_packet_free(&packet);
                return false;
            }
        }
        av_packet_free(&packet);
        return result == AVERROR(EAGAIN) || result == AVERROR_EOF;
    }
};

// Smooth gradients with fine detail, twice as wide as the frame, to slide across it.
QImage texture(const QSize &size)
{
    QImage picture(QSize(size.width() * 2, size.height()), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            // A scrambled product of the coordinates whose top five bits give noise from 0 to 31,
            // added to each channel so neighbouring pixels differ.
            const int noise = int((uint(x * 7919 + y * 104729) * 2654435761u) >> 27);
            line[x] = qRgb((x * 255 / picture.width() + noise) & 255, (y * 255 / picture.height() + 2 * noise) & 255,
                           ((x + y) / 3 + noise) & 255);
        }
    }
    return picture;
}

// Builds frame k: flat ZGTestMovieColour(k), optionally the texture over the top three fifths, and
// a white bar 8 pixels wide and a quarter of the height tall, starting at x = k % width.
QImage framePicture(const QSize &size, int k, const QImage &background)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(ZGTestMovieColour(k));
    QPainter painter(&picture);
    if (!background.isNull()) {
        // The picture slides across the upper part; the lower part keeps the
        // frame's colour, which tells the frames apart.
        const int offset = (k * 4) % (background.width() - size.width());
        painter.drawImage(QPoint(-offset, 0), background, QRect(0, 0, background.width(), size.height() * 3 / 5));
    }
    painter.fillRect(QRect(k % size.width(), 0, 8, size.height() / 4), Qt::white);
    return picture;
}

// Adds a stereo 16-bit PCM stream at 44100 Hz; its time base of one sample lets writeAudio use
// sample counts as timestamps. It must run before the header is written.
bool addAudio(Writer &w)
{
    const AVCodec *codec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
    if (!codec)
        return false;
    w.audio = avcodec_alloc_context3(codec);
    w.audio->sample_fmt = AV_SAMPLE_FMT_S16;
    w.audio->sample_rate = 44100;
    av_channel_layout_default(&w.audio->ch_layout, 2);
    w.audio->time_base = AVRational{1, 44100};
    if (w.format->oformat->flags & AVFMT_GLOBALHEADER)
        w.audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(w.audio, codec, nullptr) < 0)
        return false;
    w.audioStream = avformat_new_stream(w.format, nullptr);
    w.audioStream->time_base = w.audio->time_base;
    return avcodec_parameters_from_context(w.audioStream->codecpar, w.audio) >= 0;
}

// One second of a quiet tone per call, up to `seconds`.
bool writeAudio(Writer &w, double seconds)
{
    const int perFrame = 1024;
    AVFrame *frame = av_frame_alloc();
    frame->format = AV_SAMPLE_FMT_S16;
    frame->sample_rate = 44100;
    av_channel_layout_copy(&frame->ch_layout, &w.audio->ch_layout);
    frame->nb_samples = perFrame;
    bool ok = av_frame_get_buffer(frame, 0) >= 0;
    // Samples go out in blocks of 1024, so the last block can run past the total: 1.0 second is
    // 44100 samples, sent as 44 blocks (45056 samples).
    const qint64 total = qint64(seconds * 44100);
    for (qint64 at = 0; ok && at < total; at += perFrame) {
        ok = av_frame_make_writable(frame) >= 0;
        auto *samples = reinterpret_cast<int16_t *>(frame->data[0]);
        for (int i = 0; i < perFrame; ++i)
            samples[2 * i] = samples[2 * i + 1] = int16_t(2000 * ((at + i) / 50 % 2 ? 1 : -1));
        frame->pts = at;
        ok = ok && w.send(w.audio, w.audioStream, frame);
    }
    av_frame_free(&frame);
    // The null frame flushes the encoder so its last packets reach the file.
    return ok && w.send(w.audio, w.audioStream, nullptr);
}

bool openOutput(Writer &w, const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // The container is chosen from the path's extension; a name no muxer claims fails here.
    if (avformat_alloc_output_context2(&w.format, nullptr, nullptr, name.constData()) < 0 || !w.format)
        return false;
    return avio_open(&w.format->pb, name.constData(), AVIO_FLAG_WRITE) >= 0;
}

bool finish(Writer &w)
{
    // Writes the container's trailer; the Writer destructor then closes the file.
    return av_write_trailer(w.format) >= 0;
}

} // namespace

// Example: frame 0 is hue 0 at value 90 and frame 1 is hue 47 at value 127; hue and value step
// with the frame number modulo 360 and 150.
QColor ZGTestMovieColour(int frame)
{
    // Well apart in hue and lightness so that compression cannot blur one into another.
    return QColor::fromHsv((frame * 47) % 360, 200, 90 + (frame * 37) % 150);
}

bool ZGHasVideoEncoder(const QString &codec)
{
    return avcodec_find_encoder_by_name(codec.toLatin1().constData()) != nullptr;
}

bool ZGWriteTestMovie(const QString &path, const ZGTestMovie &movie)
{
    const AVCodec *codec = avcodec_find_encoder_by_name(movie.codec.toLatin1().constData());
    if (!codec)
        return false;
    Writer w;
    if (!openOutput(w, path))
        return false;
    // With frame times given, the time base is one millisecond and each frame's pts is its time;
    // otherwise the base is 1/fps and the pts is the frame number.
    const bool variable = !movie.frameTimesMs.isEmpty();
    w.video = avcodec_alloc_context3(codec);
    w.video->width = movie.size.width();
    w.video->height = movie.size.height();
    // The JPEG-range pixel format is used only for MJPEG; other codecs get YUV420P, and full range
    // is signalled through color_range alone.
    w.video->pix_fmt = movie.fullRange601 && codec->id == AV_CODEC_ID_MJPEG ? AV_PIX_FMT_YUVJ420P
                                                                            : AV_PIX_FMT_YUV420P;
    w.video->time_base = variable ? AVRational{1, 1000} : AVRational{1, movie.fps};
    w.video->framerate = AVRational{movie.fps, 1};
    w.video->gop_size = movie.keyFrameInterval;
    w.video->max_b_frames = 2;
    w.video->color_range = movie.fullRange601 ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
    w.video->colorspace = movie.fullRange601 ? AVCOL_SPC_BT470BG : AVCOL_SPC_BT709;
    w.video->color_primaries = movie.fullRange601 ? AVCOL_PRI_BT470BG : AVCOL_PRI_BT709;
    w.video->color_trc = movie.fullRange601 ? AVCOL_TRC_SMPTE170M : AVCOL_TRC_BT709;
    w.video->thread_count = 2;
    // A positive bitrate is passed on; otherwise a fixed quantiser of 2, scaled to lambda by
    // FF_QP2LAMBDA, asks for high quality.
    if (movie.bitRate > 0) {
        w.video->bit_rate = movie.bitRate;
    } else {
        w.video->flags |= AV_CODEC_FLAG_QSCALE;
        w.video->global_quality = FF_QP2LAMBDA * 2;
    }
    AVDictionary *options = nullptr;
    // For x264, crf 12 sets quality when no bitrate is given, and scenecut=0 keeps key frames at
    // the fixed interval, so their positions are predictable.
    if (movie.codec == QLatin1String("libx264")) {
        av_dict_set(&options, "preset", "veryfast", 0);
        if (movie.bitRate <= 0)
            av_dict_set(&options, "crf", "12", 0);
        av_dict_set(&options, "x264-params", "scenecut=0", 0);
    }
    // The global-header flag must be set before avcodec_open2 so the encoder places its headers in
    // extradata for containers that want them there.
    if (w.format->oformat->flags & AVFMT_GLOBALHEADER)
        w.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int opened = avcodec_open2(w.video, codec, &options);
    // The dictionary is freed whether or not the encoder opened.
    av_dict_free(&options);
    if (opened < 0)
        return false;
    w.videoStream = avformat_new_stream(w.format, nullptr);
    w.videoStream->time_base = w.video->time_base;
    if (avcodec_parameters_from_context(w.videoStream->codecpar, w.video) < 0)
        return false;
    // Side data must be attached before the header is written for the muxer to store it; a zero
    // matrix is stored as is, with no rotation applied.
    if (movie.rotationDegrees || movie.zeroMatrix) {
        auto *matrix = reinterpret_cast<int32_t *>(
            av_stream_new_side_data(w.videoStream, AV_PKT_DATA_DISPLAYMATRIX, 9 * sizeof(int32_t)));
        if (!matrix)
            return false;
        if (movie.zeroMatrix)
            std::fill(matrix, matrix + 9, 0);
        else
            av_display_rotation_set(matrix, *movie.rotationDegrees);
    }
    if (movie.withAudio && !addAudio(w))
        return false;
    if (avformat_write_header(w.format, nullptr) < 0)
        return false;

    SwsContext *scaler = sws_getContext(w.video->width, w.video->height, AV_PIX_FMT_BGRA, w.video->width,
                                        w.video->height, w.video->pix_fmt, SWS_BICUBIC, nullptr, nullptr, nullptr);
    // The source is full-range RGB; the destination uses BT.601 or BT.709 coefficients and full or
    // limited range to match the colour tags set above. Brightness 0 and contrast and saturation
    // of 1<<16 (1.0 in 16.16 fixed point) leave the picture unchanged.
    sws_setColorspaceDetails(scaler, sws_getCoefficients(SWS_CS_DEFAULT), 1,
                             sws_getCoefficients(movie.fullRange601 ? SWS_CS_ITU601 : SWS_CS_ITU709),
                             movie.fullRange601 ? 1 : 0, 0, 1 << 16, 1 << 16);
    AVFrame *frame = av_frame_alloc();
    frame->format = w.video->pix_fmt;
    frame->width = w.video->width;
    frame->height = w.video->height;
    // A null scaler or a failed buffer allocation skips the loop, and ok stays false.
    bool ok = scaler && av_frame_get_buffer(frame, 0) >= 0;
    const QImage background = movie.textured ? texture(movie.size) : QImage();
    for (int k = 0; ok && k < movie.frames; ++k) {
        // The encoder may still hold a reference to the previous frame's buffers; make_writable
        // gives the frame its own copy before it is overwritten.
        ok = av_frame_make_writable(frame) >= 0;
        const QImage picture = movie.picture ? movie.picture(k).convertToFormat(QImage::Format_RGB32)
                                             : framePicture(movie.size, k, background);
        // RGB32 is stored as BGRA bytes on little-endian machines, which matches the scaler's
        // source format.
        const uint8_t *source[4] = {picture.constBits(), nullptr, nullptr, nullptr};
        const int strides[4] = {int(picture.bytesPerLine()), 0, 0, 0};
        sws_scale(scaler, source, strides, 0, picture.height(), frame->data, frame->linesize);
        frame->pts = variable ? movie.frameTimesMs.value(k) : k;
        frame->color_range = w.video->color_range;
        frame->colorspace = w.video->colorspace;
        ok = ok && w.send(w.video, w.videoStream, frame);
    }
    av_frame_free(&frame);
    sws_freeContext(scaler);
    // Video is flushed before any audio is written; the audio then spans frames / fps seconds, so
    // 30 frames at 30 fps give one second.
    ok = ok && w.send(w.video, w.videoStream, nullptr);
    if (ok && movie.withAudio)
        ok = writeAudio(w, double(movie.frames) / movie.fps);
    return ok && finish(w);
}

bool ZGWriteUnknownCodecMovie(const QString &path)
{
    // The default movie uses mpeg4, which Matroska records as V_MPEG4/ISO/ASP; the path must name
    // a Matroska file for the search below to find it.
    if (!ZGWriteTestMovie(path, ZGTestMovie{}))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    const QByteArray known("V_MPEG4/ISO/ASP");
    const qsizetype at = bytes.indexOf(known);
    if (at < 0)
        return false;
    // The replacement has the same length, so no size or offset in the file changes; only the
    // first occurrence is altered.
    bytes.replace(at, known.size(), QByteArray("V_LSMTH/ISO/ASP"));
    return file.seek(0) && file.write(bytes) == bytes.size();
}

bool ZGWriteTestAudioOnly(const QString &path)
{
    Writer w;
    if (!openOutput(w, path) || !addAudio(w) || avformat_write_header(w.format, nullptr) < 0)
        return false;
    return writeAudio(w, 1.0) && finish(w);
}

// Reads the colour at the centre of the lower quarter and returns the frame whose colour is
// nearest by squared RGB distance, if below 4800 (40 per channel); ties keep the lower frame
// number.
int ZGTestMovieFrameOf(const QImage &picture, int frames)
{
    if (picture.isNull())
        return -1;
    // The lower three quarters hold nothing but the frame's colour.
    const QColor seen = picture.pixelColor(picture.width() / 2, picture.height() * 3 / 4);
    int best = -1;
    int bestDistance = 40 * 40 * 3;
    for (int k = 0; k < frames; ++k) {
        const QColor c = ZGTestMovieColour(k);
        const int dr = c.red() - seen.red(), dg = c.green() - seen.green(), db = c.blue() - seen.blue();
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = k;
        }
    }
    return best;
}
