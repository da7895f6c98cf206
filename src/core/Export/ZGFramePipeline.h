#pragma once

#include "ZGGifEncoding.h"
#include "Utility/ZGWorkQueue.h"

#include <deque>
#include <functional>
#include <future>

// Gets output frames ready ahead of the encoder, a few at a time: the frames'
// pictures are prepared (decoded) on a small pool, and the frames are composed in
// output order on one thread of their own, so that decoding, composing and encoding
// overlap. Composition stays on one thread, one frame after the other, since the
// overlays and the colour effect are drawn without locks. At most a few frames are
// ahead of the one taken, so memory does not grow with the animation.
class ZGFramePipeline
{
public:
    // prepare(position) runs on the pool, up to prepareAhead frames ahead; it must be
    // safe to call at the same time for different positions and alongside compose.
    // compose(position) answers the finished frame.
    ZGFramePipeline(int frameCount, std::function<void(int position)> prepare,
                    std::function<ZGGifFrame(int position)> compose);
    // Drops the work not started and waits for the work running: a cancelled run
    // stops after at most the frames already being worked on.
    ~ZGFramePipeline();
    ZGFramePipeline(const ZGFramePipeline &) = delete;
    ZGFramePipeline &operator=(const ZGFramePipeline &) = delete;

    // The composed frame of position; positions are taken in increasing order.
    ZGGifFrame take(int position);

    // How many frames' pictures are prepared or composed ahead at most: a picture
    // map holding fewer would drop prepared pictures before they are composed.
    static int picturesInFlight();

private:
    struct Composing
    {
        int position;
        std::future<ZGGifFrame> frame;
    };

    void scheduleUpTo(int position);

    const int m_frameCount;
    std::function<void(int)> m_prepare;
    std::function<ZGGifFrame(int)> m_compose;
    int m_prepareAhead = 0;
    int m_composeAhead = 0;
    int m_nextPrepare = 0;
    int m_nextCompose = 0;
    std::deque<Composing> m_composing;
    // Declared last so that they are stopped before the rest goes.
    ZGWorkQueue m_preparePool;
    ZGWorkQueue m_composePool;
};
