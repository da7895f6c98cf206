#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QList>
#include <functional>
#include <optional>

// Short movies the tests and the benchmark encode for themselves with libav.
struct ZGTestMovie
{
    QSize size{160, 120};
    int frames = 30;
    int fps = 30;
    // "mpeg4" is in every libavcodec build; "libx264" where Debian ships it.
    QString codec = QStringLiteral("mpeg4");
    int keyFrameInterval = 12;
    // A display matrix turning the picture clockwise by this many degrees (90: a
    // portrait phone movie).
    std::optional<double> rotationDegrees;
    // A display matrix of nothing but zeros.
    bool zeroMatrix = false;
    // Times of the frames in milliseconds (a variable frame rate); empty: fps apart.
    QList<qint64> frameTimesMs;
    bool withAudio = false;
    // Full-range BT.601 pictures instead of limited-range BT.709.
    bool fullRange601 = false;
    // Detailed, moving pictures (a photo-like picture sliding by) instead of flat
    // colours, so that decoding costs what it costs on real footage.
    bool textured = false;
    // A bitrate; 0 asks for the best quality the codec offers.
    qint64 bitRate = 0;
    // Draws frame k (of the movie's size) instead of the coloured test frames.
    std::function<QImage(int k)> picture;
};

// Frame k is filled with ZGTestMovieColour(k) and carries a white bar whose left
// edge lies at k % width pixels, so a decoded picture tells which frame it is.
QColor ZGTestMovieColour(int frame);

// Encodes the movie into the path (the container follows the extension); false
// when this libavcodec lacks the codec or writing fails.
bool ZGWriteTestMovie(const QString &path, const ZGTestMovie &movie);

// A Matroska movie whose video track names a codec no libavcodec knows (the test
// movie's codec name altered in the file).
bool ZGWriteUnknownCodecMovie(const QString &path);

// A file holding sound only.
bool ZGWriteTestAudioOnly(const QString &path);

// Whether libavcodec can encode with this codec.
bool ZGHasVideoEncoder(const QString &codec);

// The frame a decoded picture of a test movie shows (its colour nearest to
// ZGTestMovieColour), or -1 when no frame colour is near.
int ZGTestMovieFrameOf(const QImage &picture, int frames);
