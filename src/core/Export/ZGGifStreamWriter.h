#pragma once

#include "ZGFrameQuantizer.h"

#include <QSize>
#include <memory>

class QIODevice;
struct GifFileType;

// Writes a GIF89a frame by frame onto a device with giflib: a screen without a global
// colour table, the NETSCAPE2.0 looping extension (repeat forever), then each frame
// with its own colour table, its delay and its transparent entry. Every frame clears
// the screen before the next, so pixels left transparent never show an earlier frame.
class ZGGifStreamWriter
{
public:
    // Starts the stream (header, screen, looping extension); empty on failure.
    static std::unique_ptr<ZGGifStreamWriter> create(QIODevice *device, QSize screenSize);
    ~ZGGifStreamWriter();

    // A frame of the screen's size; false when it could not be written.
    [[nodiscard]] bool writeFrame(ZGIndexedFrame frame, int delayHundredths);
    // Writes the trailer; false when the stream could not be completed.
    [[nodiscard]] bool finish();

private:
    explicit ZGGifStreamWriter(GifFileType *gif, QSize screenSize);

    struct Private;
    std::unique_ptr<Private> d;
};
