#pragma once

#include <QImage>
#include <QString>
#include <functional>

// What both GIF encoders take and answer. The frames arrive already composed; the
// encoders only turn them into a file.

// The largest canvas side a GIF can describe (its screen size fields are 16 bits).
inline constexpr int kZGGifMaxSide = 65535;

// One composed output frame.
struct ZGGifFrame
{
    ZGGifFrame(QImage canvas = {})
        : canvas(std::move(canvas))
    {
    }
    // The whole frame, Format_ARGB32_Premultiplied.
    QImage canvas;
    // The frame's overlays (captions, stickers) alone, as drawn onto the canvas:
    // premultiplied ARGB of the canvas size, null when the frame shows none. The plain
    // encoder keeps their colours crisp.
    QImage overlays;
};

// The frames of one GIF, pulled one at a time so that the whole animation never has
// to sit in memory as composed canvases.
struct ZGGifFrameSource
{
    // Number of output positions.
    int frameCount = 0;
    // The composed frame of output position index, every canvas the same size. A null
    // canvas leaves the position out of the GIF. Called on the encoding thread only,
    // with increasing indices.
    std::function<ZGGifFrame(int index)> frameAt;
    // Seconds each frame is shown.
    double delay = 0.1;
};

// The part of the work a progress report belongs to (the export sheet titles them).
enum class ZGGifStage {
    Frames,     // pulling and encoding the frames
    Optimizing, // building one palette for all frames (optimised path only)
    Writing,    // writing the file
};

// Called on the encoding thread with the stage and its fraction done (0...1);
// answering false cancels the run.
using ZGGifProgress = std::function<bool(ZGGifStage stage, double fraction)>;

struct ZGGifResult
{
    enum Status { Written, Cancelled, Failed };
    Status status = Failed;
    // What went wrong, for the log; empty unless the run failed.
    QString error;

    [[nodiscard]] bool ok() const { return status == Written; }
    static ZGGifResult written() { return {Written, {}}; }
    static ZGGifResult cancelled() { return {Cancelled, {}}; }
    static ZGGifResult failed(const QString &error) { return {Failed, error}; }
};

// The frame delay in hundredths of a second as GIF stores it: seconds × 100 rounded
// half away from zero (0.125 s gives 13), kept within the 16-bit field (0...65535).
int ZGGifDelayHundredths(double seconds);

// True when some pixel of the canvas is not fully opaque.
bool ZGGifFrameHasTransparency(const QImage &frame);
