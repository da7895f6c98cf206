#pragma once

#include "ZGFrameQuantizer.h"

#include <QSize>
#include <memory>

class QIODevice;
struct GifFileType;

// What a viewer does with a frame's rectangle before it shows the next frame.
enum class ZGGifDisposal {
    Keep,  // leave the frame on the screen: the next frame draws over it
    Clear, // clear the rectangle to transparent
};

// How one frame is shown and compressed.
struct ZGGifFrameControl
{
    int delayHundredths = 0;
    ZGGifDisposal disposal = ZGGifDisposal::Clear;
    // The lossy LZW level (0 keeps every pixel exact).
    int lossy = 0;
};

// Writes a GIF89a frame by frame onto a device with giflib: a screen without a global
// colour table, the NETSCAPE2.0 looping extension (repeat forever), then each frame
// with its own colour table, its place on the screen, its delay, its transparent
// entry and its disposal. The image data goes through our own LZW encoder.
class ZGGifStreamWriter
{
public:
    // Starts the stream (header, screen, looping extension); empty on failure.
    static std::unique_ptr<ZGGifStreamWriter> create(QIODevice *device, QSize screenSize);
    ~ZGGifStreamWriter();

    // A frame lying within the screen; false when it could not be written. A lossy
    // level rewrites the frame's indices to the pixels a viewer will see.
    [[nodiscard]] bool writeFrame(ZGIndexedFrame &frame, const ZGGifFrameControl &control);
    // Writes the trailer; false when the stream could not be completed.
    [[nodiscard]] bool finish();

private:
    explicit ZGGifStreamWriter(GifFileType *gif, QSize screenSize);

    struct Private;
    std::unique_ptr<Private> d;
};
