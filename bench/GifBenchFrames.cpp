/*
 * Makes the frames the benchmarks encode and scores a written GIF against them. A seeded value
 * noise textures a wide scene that ZGBenchPanFrame crops into a moving window and
 * ZGBenchVideoFrame films with an eased camera, moving figures, changing light and grain;
 * ZGBenchPhotoFrames cuts photos to size instead. Fixed seeds give the same scene on every run.
 * ZGBenchMeanPsnr replays a GIF with giflib onto a black screen and averages its per-frame PSNR.
 */
#include "GifBenchFrames.h"

#include "Platform/ZGImageReader.h"
#include "Utility/ZGFileUtility.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRandomGenerator>
#include <cmath>
#include <gif_lib.h>

namespace {

// Smooth value noise of several octaves in 0...1.
class ZGValueNoise
{
public:
    // One seed always gives the same lattice of values in [0,1).
    explicit ZGValueNoise(quint32 seed)
    {
        QRandomGenerator random(seed);
        for (float &v : lattice)
            v = float(random.generateDouble());
    }
    // Five octaves, each at 2.03 times the frequency and half the amplitude, divided by the total
    // weight 1.9375, so the sum stays within a single octave's 0...1.
    float at(float x, float y) const
    {
        float sum = 0, weight = 0, amplitude = 1;
        for (int octave = 0; octave < 5; ++octave, x *= 2.03f, y *= 2.03f, amplitude *= 0.5f) {
            sum += amplitude * smooth(x, y);
            weight += amplitude;
        }
        return sum / weight;
    }

private:
    // Masking with 255 wraps coordinates, negative ones included, so the noise repeats every 256
    // units.
    float cell(int x, int y) const { return lattice[(x & 255) + 256 * (y & 255)]; }
    // Bilinear blend of four lattice values with the smoothstep weight 3t²-2t³; e.g. fx 0.25
    // becomes 0.15625, keeping the slope zero at cell borders.
    float smooth(float x, float y) const
    {
        const int ix = int(std::floor(x)), iy = int(std::floor(y));
        float fx = x - ix, fy = y - iy;
        fx = fx * fx * (3 - 2 * fx);
        fy = fy * fy * (3 - 2 * fy);
        const float top = cell(ix, iy) + (cell(ix + 1, iy) - cell(ix, iy)) * fx;
        const float bottom = cell(ix, iy + 1) + (cell(ix + 1, iy + 1) - cell(ix, iy + 1)) * fx;
        return top + (bottom - top) * fy;
    }
    float lattice[256 * 256];
};

} // namespace

QImage ZGBenchScene(QSize frameSize)
{
    // Twice the frame width and an eighth taller, e.g. 1280x540 for 640x480, so pan crops can move
    // both ways.
    const QSize size(frameSize.width() * 2, frameSize.height() + frameSize.height() / 8);
    QImage scene(size, QImage::Format_ARGB32_Premultiplied);
    // The 256 KiB lattice goes on the heap, not the stack.
    const auto noise = std::make_unique<ZGValueNoise>(7);
    QRandomGenerator grain(11);
    // About six noise units per frame width, e.g. 0.009375 per pixel at 640; m samples at three
    // times that with an offset.
    const float scale = 6.0f / float(frameSize.width());
    for (int y = 0; y < size.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(scene.scanLine(y));
        const float sky = float(y) / float(size.height());
        for (int x = 0; x < size.width(); ++x) {
            const float n = noise->at(x * scale, y * scale);
            const float m = noise->at(x * scale * 3 + 40, y * scale * 3 + 17);
            // Brightness 0.35...1 from the coarse noise; blue fades and green grows downwards, and
            // grain of -4...+4 from bounded(9) is added before clamping.
            const float light = 0.35f + 0.65f * n;
            const float r = light * (170 + 70 * std::sin(x * 0.004f)) * (1 - 0.4f * sky) + 25 * m;
            const float g = light * (150 + 60 * m) * (0.7f + 0.3f * sky);
            const float b = light * (200 - 120 * sky) + 30 * (1 - m);
            const int jitter = int(grain.bounded(9)) - 4;
            row[x] = qRgb(std::clamp(int(r) + jitter, 0, 255), std::clamp(int(g) + jitter, 0, 255),
                          std::clamp(int(b) + jitter, 0, 255));
        }
    }
    QPainter painter(&scene);
    painter.setRenderHint(QPainter::Antialiasing);
    // Fourteen outlined gradient shapes, ellipses at i = 0, 3, 6, 9, 12 and rectangles otherwise,
    // with tops between 45 % and 95 % of the scene height.
    QRandomGenerator shapes(3);
    for (int i = 0; i < 14; ++i) {
        const QRectF box(shapes.bounded(size.width()), size.height() * 0.45 + shapes.bounded(size.height() / 2),
                         frameSize.width() * (0.05 + shapes.generateDouble() * 0.12),
                         frameSize.height() * (0.1 + shapes.generateDouble() * 0.4));
        QLinearGradient shade(box.topLeft(), box.bottomRight());
        shade.setColorAt(0, QColor::fromHsv(shapes.bounded(360), 90 + shapes.bounded(120), 230));
        shade.setColorAt(1, QColor::fromHsv(shapes.bounded(360), 140, 70));
        painter.setPen(QPen(QColor(20, 20, 25), 1.5));
        painter.setBrush(shade);
        if (i % 3 == 0)
            painter.drawEllipse(box);
        else
            painter.drawRect(box);
    }
    return scene;
}

QImage ZGBenchPanFrame(const QImage &scene, QSize frameSize, int index, int count)
{
    const int travel = scene.width() - frameSize.width();
    // E.g. 24 frames from a 1280x540 scene at 640x480: x runs evenly from 0 to 640 at frame 23,
    // while y swings within 0...60; a single frame sits at x 0.
    const int x = count > 1 ? travel * index / (count - 1) : 0;
    const int y = int((scene.height() - frameSize.height()) * (0.5 + 0.5 * std::sin(index * 0.3)));
    return scene.copy(QRect(QPoint(x, y), frameSize));
}

QImage ZGBenchVideoFrame(const QImage &scene, QSize frameSize, double seconds, quint32 grainSeed)
{
    const double t = seconds;
    // The pan eases in and out, so that the picture moves by fractions of a pixel too.
    const double pan = std::clamp((t - 3.0) / 4.0, 0.0, 1.0);
    // The camera holds until 3 s and eases to its end by 7 s; e.g. at 5 s eased is 0.5, so a
    // 1280-wide scene's camera sits at 320 + 0.5 × 640 × 0.45 = 464.
    const double eased = pan * pan * (3 - 2 * pan);
    const QPointF camera(scene.width() / 4.0 + eased * (scene.width() - frameSize.width()) * 0.45,
                         (scene.height() - frameSize.height()) / 2.0 + 6 * std::sin(eased * 3.1));
    QImage frame(frameSize, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(-camera, scene);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::Antialiasing);
        const int w = frameSize.width(), h = frameSize.height();
        // Two walkers crossing at their own pace, drawn as a body and a head.
        for (int walker = 0; walker < 2; ++walker) {
            // Walker 0 enters from the left at 11 % of the width a second, walker 1 from the right
            // at 7 %, each bobbing 3 pixels.
            const double x = walker == 0 ? -0.1 * w + t * 0.11 * w : 1.05 * w - t * 0.07 * w;
            const double y = h * (0.45 + 0.12 * walker) + 3 * std::sin(t * 9 + walker);
            QLinearGradient coat(x, y, x + w * 0.06, y + h * 0.3);
            coat.setColorAt(0, walker == 0 ? QColor(170, 40, 35) : QColor(40, 70, 140));
            coat.setColorAt(1, walker == 0 ? QColor(90, 20, 20) : QColor(20, 30, 70));
            painter.setPen(Qt::NoPen);
            painter.setBrush(coat);
            painter.drawRoundedRect(QRectF(x, y, w * 0.06, h * 0.3), 8, 8);
            painter.setBrush(QColor(225, 185, 150));
            painter.drawEllipse(QRectF(x + w * 0.01, y - h * 0.07, w * 0.04, h * 0.07));
        }
        const double bounce = std::abs(std::sin(t * 2.2));
        QRadialGradient ball(QPointF(w * (0.2 + 0.06 * t), h * (0.9 - 0.35 * bounce)), h * 0.05);
        ball.setColorAt(0, QColor(255, 240, 120));
        ball.setColorAt(1, QColor(200, 120, 20));
        painter.setBrush(ball);
        painter.drawEllipse(QPointF(w * (0.2 + 0.06 * t), h * (0.9 - 0.35 * bounce)), h * 0.05, h * 0.05);
    }
    // Light breathing by a percent or two, and grain that differs in every frame.
    const double light = 1.0 + 0.015 * std::sin(t * 1.3);
    // Only grainSeed adds randomness: -2...+2 per pixel after scaling by 1 ± 0.015, clamped to
    // 0...255, with alpha rewritten as full.
    QRandomGenerator grain(grainSeed);
    for (int y = 0; y < frame.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(frame.scanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            const int jitter = int(grain.bounded(5)) - 2;
            const auto level = [&](int c) { return std::clamp(int(c * light) + jitter, 0, 255); };
            row[x] = qRgb(level(qRed(row[x])), level(qGreen(row[x])), level(qBlue(row[x])));
        }
    }
    return frame;
}

// jpg, then jpeg, then png files are cover-scaled and centre-cut, unreadable ones skipped; they
// repeat in order to fill count, e.g. 3 photos give A B C A B C ..., and none give an empty list.
QList<QImage> ZGBenchPhotoFrames(const QString &folder, QSize frameSize, int count)
{
    QList<QImage> photos;
    for (const QString &ext : {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png")}) {
        for (const QString &path : ZGListFilesWithExtension(folder, ext, false)) {
            const QImage photo = ZGCreateThumbnailFromFile(path, 2000);
            if (photo.isNull())
                continue;
            // Fill: scale to cover the frame, then cut the middle.
            const QImage covered = photo.scaled(frameSize, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            const QPoint origin((covered.width() - frameSize.width()) / 2, (covered.height() - frameSize.height()) / 2);
            photos.append(covered.copy(QRect(origin, frameSize)).convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
    }
    QList<QImage> frames;
    for (int i = 0; !photos.isEmpty() && i < count; ++i)
        frames.append(photos[i % photos.size()]);
    return frames;
}

// 0 when the file cannot be opened or read whole, or its frame count or screen size differs from
// composed.
double ZGBenchMeanPsnr(const QString &gifPath, const QList<QImage> &composed)
{
    int error = 0;
    GifFileType *gif = DGifOpenFileName(QFile::encodeName(gifPath).constData(), &error);
    if (!gif)
        return 0;
    if (DGifSlurp(gif) != GIF_OK || gif->ImageCount != composed.size()
        || QSize(gif->SWidth, gif->SHeight) != composed.first().size()) {
        DGifCloseFile(gif, &error);
        return 0;
    }
    // Frames draw onto one persistent black screen, so pixels a frame leaves out or marks
    // transparent keep what came before.
    QImage screen(gif->SWidth, gif->SHeight, QImage::Format_ARGB32);
    screen.fill(Qt::black);
    double sum = 0;
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage &saved = gif->SavedImages[i];
        const GifImageDesc &desc = saved.ImageDesc;
        GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        DGifSavedExtensionToGCB(gif, i, &control);
        // A local palette wins over the global one; indices past its end are skipped like
        // transparent ones.
        const ColorMapObject *map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        // Restored after scoring when the frame asks for DISPOSE_PREVIOUS.
        const QImage before = screen;
        for (int y = 0; y < desc.Height && desc.Top + y < screen.height(); ++y) {
            auto *row = reinterpret_cast<QRgb *>(screen.scanLine(desc.Top + y));
            for (int x = 0; x < desc.Width && desc.Left + x < screen.width(); ++x) {
                const int index = saved.RasterBits[y * desc.Width + x];
                if (index == control.TransparentColor || !map || index >= map->ColorCount)
                    continue;
                const GifColorType &c = map->Colors[index];
                row[desc.Left + x] = qRgb(c.Red, c.Green, c.Blue);
            }
        }
        const QImage shown = screen.convertToFormat(QImage::Format_RGB32);
        const QImage wanted = composed[i].convertToFormat(QImage::Format_RGB32);
        double squares = 0;
        for (int y = 0; y < shown.height(); ++y) {
            const auto *p = reinterpret_cast<const QRgb *>(shown.constScanLine(y));
            const auto *q = reinterpret_cast<const QRgb *>(wanted.constScanLine(y));
            for (int x = 0; x < shown.width(); ++x) {
                const int dr = qRed(p[x]) - qRed(q[x]), dg = qGreen(p[x]) - qGreen(q[x]), db = qBlue(p[x]) - qBlue(q[x]);
                squares += dr * dr + dg * dg + db * db;
            }
        }
        // Mean over three channels; PSNR is 10·log10(255²/mse), e.g. mse 65.025 gives 30 dB, and
        // an exact frame counts 99 dB so the mean stays finite.
        const double mse = squares / (3.0 * shown.width() * shown.height());
        sum += mse > 0 ? 10 * std::log10(255.0 * 255.0 / mse) : 99.0;
        // Disposal runs after scoring, so it only changes what the next frame is drawn over.
        if (control.DisposalMode == DISPOSE_BACKGROUND)
            QPainter(&screen).fillRect(desc.Left, desc.Top, desc.Width, desc.Height, Qt::black);
        else if (control.DisposalMode == DISPOSE_PREVIOUS)
            screen = before;
    }
    DGifCloseFile(gif, &error);
    return sum / composed.size();
}
