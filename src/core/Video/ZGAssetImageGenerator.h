#pragma once

#include "Video/ZGMediaTime.h"
#include "Video/ZGVideoAsset.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>

// One decoded picture of a movie and the time it is shown from.
struct ZGVideoFrame
{
    ZGMediaTime time;
    QImage picture;
};

// Exact pictures of a movie's first video track.
//
// The picture at a time is the frame on screen at that time: the last frame that
// starts at or before it (the first frame for earlier times, the last one for times
// past the end). Requests for increasing times decode forward in one pass; the
// generator seeks only for an earlier time or when the next time lies beyond the
// next key frame. Pictures are converted with the stream's own colour matrix and
// range, turned upright and scaled down to fit the maximum size.
//
// Not thread-safe: one generator per thread.
class ZGAssetImageGenerator
{
public:
    static constexpr int kMaximumSide = 2000;

    // How the decoder works: on threads of its own (fastest alone), on all cores but
    // one (showing pictures while the UI thread keeps a core: on two cores that is the
    // caller's thread alone, which also brings the first picture soonest), or on the
    // caller's thread only (the least memory, for many generators working side by side).
    enum class Threading { Own, SparingACore, CallerOnly };

    // Opens the movie; nothing (with the reason in error) when it cannot be read.
    static std::unique_ptr<ZGAssetImageGenerator> create(const QString &path, QString *error = nullptr,
                                                         Threading threading = Threading::Own);
    ~ZGAssetImageGenerator();
    ZGAssetImageGenerator(const ZGAssetImageGenerator &) = delete;
    ZGAssetImageGenerator &operator=(const ZGAssetImageGenerator &) = delete;

    const ZGVideoAsset &asset() const;

    // Pictures larger than this are scaled down to fit, keeping their aspect ratio.
    void setMaximumSize(const QSize &size);
    // Whether pictures are turned as the movie is meant to be seen (on by default).
    void setAppliesPreferredTrackTransform(bool applies);

    // The picture on screen at the time; null when the movie yields none (a stream
    // that dies before its first frame).
    QImage copyImageAtTime(const ZGMediaTime &time);
    // The next frame in showing order after the last one decoded (playback);
    // nothing at the end of the stream.
    std::optional<ZGVideoFrame> nextFrame();
    // Decodes the next frame without converting it (measuring a plain pass); false at
    // the end of the stream.
    bool skipFrame();
    // The time of the frame last decoded; invalid before the first.
    ZGMediaTime position() const;
    // How many times the generator sought (for measuring the one-pass rule).
    int seekCount() const;

private:
    struct Impl;
    explicit ZGAssetImageGenerator(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};
