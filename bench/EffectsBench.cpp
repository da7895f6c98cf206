// Effect chain speed: a colour matrix with all five adjustments moved, on a
// preview-sized and a photo-sized frame (targets 2 ms and 15 ms), plus the same
// chain on one thread and with a bloom, for reference.
#include "BenchRegistry.h"
#include "Effects/ZGFilterChain.h"

#include <QElapsedTimer>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Fills an opaque frame with a diagonal blue, yellow and green gradient, so pixels vary and the
// chain has real colour to transform.
QImage benchFrame(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor(40, 90, 200));
    sky.setColorAt(0.5, QColor(250, 210, 120));
    sky.setColorAt(1, QColor(30, 110, 40));
    painter.fillRect(image.rect(), sky);
    return image;
}

// Moves the colour matrix and all five adjustments (exposure, saturation, brightness, contrast,
// hue) off their defaults so each stage does work; with bloom, a bloom of radius 10 and intensity
// 0.4 is added as the chain's filter.
ZGFilterChain benchChain(bool bloom)
{
    ZGFilterChain chain;
    chain.colorFilter = ZGColorMatrix::fromEffectMatrix(
        {0.9f, 0.15f, 0.05f, 0.f, 8.f, 0.05f, 0.85f, 0.1f, 0.f, 0.f, 0.f, 0.1f, 0.8f, 0.f, -6.f, 0.f, 0.f, 0.f, 1.f, 0.f});
    chain.adjustments.exposureFilter.setValue("inputEV", 0.3f);
    chain.adjustments.colorControls.setValue("inputSaturation", 1.2f);
    chain.adjustments.colorControls.setValue("inputBrightness", 0.03f);
    chain.adjustments.colorControls.setValue("inputContrast", 1.1f);
    chain.adjustments.hueFilter.setValue("inputAngle", 0.2f);
    if (bloom) {
        chain.filter = ZGImageFilter(ZGFilterKind::Bloom);
        chain.filter->setValue("inputRadius", 10.f);
        chain.filter->setValue("inputIntensity", 0.4f);
    }
    return chain;
}

bool runEffectsBench(const QStringList &)
{
    // One measured case; a targetMs of 0 means no target and prints as a dash.
    struct Size
    {
        QSize size;
        ZGRenderThreads threads;
        double targetMs;
        bool bloom = false;
    };
    std::printf("%-24s %10s %10s %10s\n", "frame", "median ms", "best ms", "target ms");
    // Targets are only printed; the section fails only when a render returns a null image.
    bool ok = true;
    for (const Size &s : {Size{QSize(640, 480), ZGRenderThreads::All, 2.0}, Size{QSize(2000, 1500), ZGRenderThreads::All, 15.0},
                          Size{QSize(2000, 1500), ZGRenderThreads::One, 0.0},
                          Size{QSize(2000, 1500), ZGRenderThreads::All, 0.0, true}}) {
        const ZGFilterChain chain = benchChain(s.bloom);
        const QImage frame = benchFrame(s.size);
        (void)chain.render(frame, s.threads);
        // An untimed render runs just before this, so one-off start-up costs stay out of the 15
        // timed runs.
        std::vector<double> times;
        for (int run = 0; run < 15; ++run) {
            QElapsedTimer timer;
            timer.start();
            const QImage out = chain.render(frame, s.threads);
            times.push_back(timer.nsecsElapsed() / 1e6);
            ok = ok && !out.isNull();
        }
        // After sorting, times[7] of the 15 is the median and front() the best run.
        std::sort(times.begin(), times.end());
        // Gives labels such as 2000x1500, one thread; the plain rows get no suffix.
        const QString label = QStringLiteral("%1x%2%3").arg(s.size.width()).arg(s.size.height())
            .arg(s.threads == ZGRenderThreads::One ? QStringLiteral(", one thread")
                 : s.bloom                         ? QStringLiteral(", with bloom")
                                                   : QString());
        std::printf("%-24s %10.2f %10.2f %10s\n", qPrintable(label), times[times.size() / 2], times.front(),
                    s.targetMs > 0 ? qPrintable(QString::number(s.targetMs)) : "-");
    }
    return ok;
}

const bool registered = ZGRegisterBench("effects", &runEffectsBench);

} // namespace
