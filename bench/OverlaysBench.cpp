// Section "overlays": ten shadowed text overlays drawn onto a 640 x 480 frame, as the
// GIF writer does for every frame. Target: at most 8 ms per frame.
#include "BenchRegistry.h"

#include "Overlays/ZGOverlayRendering.h"
#include "Overlays/ZGText.h"
#include "Utility/ZGBitmapContext.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr double kTargetMs = 8.0;

bool runOverlaysBench(const QStringList &)
{
    const QSizeF canvas(640, 480);
    QList<std::shared_ptr<ZGOverlay>> overlays;
    for (int i = 0; i < 10; ++i) {
        // Captions fitted to a third of the frame's width, spread over it, some turned.
        auto text = std::make_shared<ZGText>(QStringLiteral("Caption %1").arg(i + 1), canvas / 3);
        QRectF frame = text->frame();
        frame.moveTopLeft(QPointF(20 + (i % 2) * 320, 20 + (i / 2) * 90));
        text->setFrame(frame);
        text->setAngle((i % 3 - 1) * 0.2);
        text->setShadowEnabled(true);
        overlays.append(text);
    }
    auto layer = ZGBitmapContext::create(canvas.toSize(), ZGBitmapContext::Orientation::YDown,
                                         QImage::Format_ARGB32_Premultiplied);
    if (!layer)
        return false;

    constexpr int kFrames = 60;
    std::vector<double> times;
    ZGDrawOverlaysForFrame(*layer, overlays, 0, canvas);
    for (int frame = 0; frame < kFrames; ++frame) {
        QElapsedTimer timer;
        timer.start();
        ZGDrawOverlaysForFrame(*layer, overlays, frame, canvas);
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("ten shadowed texts on 640 x 480: median %.2f ms, worst %.2f ms per frame (target %.0f ms) %s\n",
                median, times.back(), kTargetMs, median <= kTargetMs ? "ok" : "SLOW");
    return median <= kTargetMs;
}

const bool registered = ZGRegisterBench("overlays", &runOverlaysBench);

} // namespace
