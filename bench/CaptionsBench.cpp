// The "captions" section: a white caption outlined in black, drawn by the text overlay
// over photo-like frames, written by the plain encoder with each of its size options.
// The GIF is decoded and, over the caption's interior (pixels of pure fill or pure
// outline whose neighbours are the same, so antialiased edges are left out), the share
// that shows exactly the drawn colour is counted. Target: at least 99 %.
#include "BenchRegistry.h"
#include "Export/ZGPlainGifEncoder.h"
#include "GifBenchFrames.h"
#include "Overlays/ZGOverlayRendering.h"
#include "Overlays/ZGText.h"
#include "Utility/ZGBitmapContext.h"
#include "ZGGifTestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr double targetShare = 0.99;

// Pixels of the layer in pure white or pure black whose eight neighbours are the same
// colour: the caption's interior, away from every antialiased edge.
QByteArray interiorMask(const QImage &layer, qsizetype &count)
{
    const int w = layer.width(), h = layer.height();
    QByteArray mask(qsizetype(w) * h, 0);
    count = 0;
    const auto pure = [](QRgb c) { return c == qRgba(255, 255, 255, 255) || c == qRgba(0, 0, 0, 255); };
    for (int y = 1; y + 1 < h; ++y) {
        for (int x = 1; x + 1 < w; ++x) {
            const QRgb c = layer.pixel(x, y);
            if (!pure(c))
                continue;
            bool inside = true;
            for (int dy = -1; dy <= 1 && inside; ++dy) {
                for (int dx = -1; dx <= 1 && inside; ++dx)
                    inside = layer.pixel(x + dx, y + dy) == c;
            }
            if (inside) {
                mask[qsizetype(y) * w + x] = 1;
                ++count;
            }
        }
    }
    return mask;
}

struct ZGCaptionInput
{
    const char *name;
    QList<ZGGifFrame> frames;
    // The caption's interior in each frame, and how many pixels it has.
    QList<QByteArray> masks;
    QList<qsizetype> interiors;
};

// The pictures with the caption drawn over them by the overlay pass, as the writer
// does; the caption moves by step pixels a frame.
ZGCaptionInput captionInput(const char *name, const QList<QImage> &pictures, ZGText &text, int step)
{
    ZGCaptionInput input{name, {}, {}, {}};
    const QSize size = pictures.first().size();
    auto context = ZGBitmapContext::create(size, ZGBitmapContext::Orientation::YDown, QImage::Format_ARGB32_Premultiplied);
    const QRectF start = text.frame();
    for (qsizetype i = 0; context && i < pictures.size(); ++i) {
        text.setFrame(start.translated(double(step * i), 0));
        ZGDrawOverlaysForFrame(*context, {text.drawingCopy()}, i, QSizeF(size));
        ZGGifFrame frame(pictures[i].convertToFormat(QImage::Format_ARGB32_Premultiplied));
        frame.overlays = context->image().copy();
        QPainter(&frame.canvas).drawImage(0, 0, frame.overlays);
        qsizetype interior = 0;
        input.masks.append(interiorMask(frame.overlays, interior));
        input.interiors.append(interior);
        input.frames.append(frame);
    }
    text.setFrame(start);
    return input;
}

bool runCaptionsBench(const QStringList &)
{
    const QSize size(640, 480);
    // The caption as the writer draws it: the text overlay's own look (white, black
    // outline), fitted to the lower part of the frame.
    ZGText text(QStringLiteral("Best day ever!"), QSizeF(size.width() * 0.8, size.height() / 3.0));
    QRectF box = text.frame();
    box.moveTop(size.height() - box.height() - 24);
    text.setFrame(box);

    const QImage scene = ZGBenchScene(size);
    QList<QImage> pan, video;
    for (int i = 0; i < 24; ++i) {
        pan.append(ZGBenchPanFrame(scene, size, i, 24));
        // The clip's first 2.4 s at 10 frames a second, while the camera holds still.
        video.append(ZGBenchVideoFrame(scene, size, i / 10.0, quint32(i)));
    }
    // A still caption over a pan and over a clip, and one that slides over the clip.
    const QList<ZGCaptionInput> inputs{captionInput("pan", pan, text, 0), captionInput("video", video, text, 0),
                                       captionInput("sliding", video, text, 3)};
    if (inputs.first().interiors.value(0) == 0) {
        std::printf("the caption has no interior pixels\n");
        return false;
    }

    struct Setting
    {
        const char *name;
        ZGPlainGifOptions options;
    };
    const Setting settings[] = {
        {"every frame whole", {false, 0}},
        {"default (inter-frame)", {true, 0}},
        {"lossy 40", {false, 40}},
        {"inter-frame, lossy 40", {true, 40}},
        {"inter-frame, lossy 100", {true, 100}},
    };
    QTemporaryDir dir;
    if (!dir.isValid())
        return false;
    std::printf("caption interior: %lld pixels of %dx%d frames\n", qlonglong(inputs.first().interiors.first()),
                size.width(), size.height());
    int missed = 0;
    for (const ZGCaptionInput &input : inputs) {
        for (const Setting &setting : settings) {
            const QString path = dir.filePath(QStringLiteral("caption.gif"));
            const ZGGifFrameSource source{int(input.frames.size()), [&input](int i) { return input.frames.at(i); },
                                          0.1};
            QElapsedTimer timer;
            timer.start();
            if (!ZGEncodePlainGif(source, path, {}, setting.options).ok()) {
                std::printf("  %-7s %-24s NOT WRITTEN\n", input.name, setting.name);
                ++missed;
                continue;
            }
            const double seconds = timer.elapsed() / 1000.0;
            const qint64 bytes = QFile(path).size();
            const QList<QImage> shown = ZGShownFrames(ZGDecodeGif(path));
            QFile::remove(path);
            qsizetype exact = 0, all = 0;
            double worstFrame = 1.0;
            for (qsizetype f = 0; f < shown.size() && f < input.frames.size(); ++f) {
                const QImage &layer = input.frames[f].overlays;
                const QByteArray &mask = input.masks[f];
                qsizetype frameExact = 0;
                for (int y = 0; y < size.height(); ++y) {
                    for (int x = 0; x < size.width(); ++x) {
                        if (mask[qsizetype(y) * size.width() + x])
                            frameExact += (shown[f].pixel(x, y) | 0xff000000u) == layer.pixel(x, y);
                    }
                }
                exact += frameExact;
                all += input.interiors[f];
                worstFrame = std::min(worstFrame, double(frameExact) / double(std::max<qsizetype>(1, input.interiors[f])));
            }
            const double share = all > 0 && shown.size() == input.frames.size() ? double(exact) / double(all) : 0.0;
            const bool met = share >= targetShare;
            missed += met ? 0 : 1;
            std::printf("  %-7s %-24s exact on %6.2f %% of the interior (worst frame %6.2f %%), %7.1f KiB, %.2f s  %s\n",
                        input.name, setting.name, share * 100, worstFrame * 100, bytes / 1024.0, seconds,
                        met ? "ok" : "MISSED");
            std::fflush(stdout);
        }
    }
    std::printf("caption targets missed: %d (target: >= %.0f %% exact)\n", missed, targetShare * 100);
    return missed == 0;
}

const bool registered = ZGRegisterBench("captions", &runCaptionsBench);

} // namespace
