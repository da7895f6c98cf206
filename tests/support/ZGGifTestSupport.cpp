/*
 * Reads GIFs back through giflib into plain frames and replays them as a viewer would, alongside
 * canvases and a quality measure for encoder tests. ZGDecodeGif keeps the header version, the
 * screen, the colour-table sizes and the loop count. Per frame it keeps the control data, the raw
 * indices and an ARGB picture. ZGShownFrames composites those frames onto one screen while
 * honouring disposal, and ZGPsnr compares an encoded result with its source canvas.
 */
#include "ZGGifTestSupport.h"

#include <QColor>
#include <QFile>
#include <QPainter>
#include <QRadialGradient>
#include <cmath>
#include <cstring>
#include <gif_lib.h>

namespace {

int loopCountOf(const SavedImage &first)
{
    // The loop count lives in an application block "NETSCAPE2.0" whose next block holds three
    // bytes starting with 1. The count is the little-endian pair after that byte, so {1, 5, 0}
    // gives 5. Only the first image's blocks are searched.
    for (int i = 0; i + 1 < first.ExtensionBlockCount; ++i) {
        const ExtensionBlock &block = first.ExtensionBlocks[i];
        const ExtensionBlock &data = first.ExtensionBlocks[i + 1];
        if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11
            && std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && data.ByteCount == 3 && data.Bytes[0] == 1)
            return data.Bytes[1] | (data.Bytes[2] << 8);
    }
    return -1;
}

} // namespace

ZGDecodedGif ZGDecodeGif(const QString &path)
{
    ZGDecodedGif decoded;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return decoded;
    // The six signature bytes come from a plain file read before giflib opens the file again.
    decoded.version = file.read(6);
    file.close();

    int error = 0;
    GifFileType *gif = DGifOpenFileName(QFile::encodeName(path).constData(), &error);
    if (!gif)
        return decoded;
    // A failed read still closes the handle, and ok stays false so tests can tell a broken file.
    if (DGifSlurp(gif) != GIF_OK) {
        DGifCloseFile(gif, &error);
        return decoded;
    }
    decoded.screenSize = QSize(gif->SWidth, gif->SHeight);
    decoded.globalColorCount = gif->SColorMap ? gif->SColorMap->ColorCount : 0;
    if (gif->ImageCount > 0)
        decoded.loopCount = loopCountOf(gif->SavedImages[0]);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage &saved = gif->SavedImages[i];
        ZGDecodedFrame frame;
        GraphicsControlBlock control;
        // Frames without a graphic control extension keep delay, disposal and transparent index at
        // -1.
        if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK) {
            frame.delay = control.DelayTime;
            frame.disposal = control.DisposalMode;
            frame.transparentIndex = control.TransparentColor;
        }
        frame.localColorCount = saved.ImageDesc.ColorMap ? saved.ImageDesc.ColorMap->ColorCount : 0;
        const ColorMapObject *map = saved.ImageDesc.ColorMap ? saved.ImageDesc.ColorMap : gif->SColorMap;
        const GifImageDesc &desc = saved.ImageDesc;
        frame.rect = QRect(desc.Left, desc.Top, desc.Width, desc.Height);
        frame.image = QImage(desc.Width, desc.Height, QImage::Format_ARGB32);
        for (int y = 0; y < desc.Height; ++y) {
            auto *row = reinterpret_cast<QRgb *>(frame.image.scanLine(y));
            for (int x = 0; x < desc.Width; ++x) {
                const int index = saved.RasterBits[y * desc.Width + x];
                frame.indices.append(uchar(index));
                // A pixel is transparent when it hits the transparent index, when there is no
                // colour table, or when its index lies past the table's end.
                if (index == frame.transparentIndex || !map || index >= map->ColorCount) {
                    row[x] = 0;
                    continue;
                }
                const GifColorType &c = map->Colors[index];
                row[x] = qRgb(c.Red, c.Green, c.Blue);
            }
        }
        decoded.frames.append(frame);
    }
    DGifCloseFile(gif, &error);
    decoded.ok = true;
    return decoded;
}

QList<QImage> ZGShownFrames(const ZGDecodedGif &gif)
{
    QList<QImage> shown;
    QImage screen(gif.screenSize, QImage::Format_ARGB32);
    screen.fill(Qt::transparent);
    for (const ZGDecodedFrame &frame : gif.frames) {
        // The screen before drawing is kept for DISPOSE_PREVIOUS, which puts it back after this
        // frame has been shown.
        const QImage before = screen;
        for (int y = 0; y < frame.rect.height(); ++y) {
            for (int x = 0; x < frame.rect.width(); ++x) {
                const QPoint at = frame.rect.topLeft() + QPoint(x, y);
                // Only opaque pixels inside the screen are drawn, so transparent ones let earlier
                // frames show through.
                if (screen.rect().contains(at) && qAlpha(frame.image.pixel(x, y)) != 0)
                    screen.setPixel(at, frame.image.pixel(x, y));
            }
        }
        // Recorded before disposal, so each entry is what stays visible during this frame.
        shown.append(screen);
        // Other disposal values leave the screen as drawn for the next frame.
        if (frame.disposal == DISPOSE_BACKGROUND) {
            for (int y = 0; y < frame.rect.height(); ++y) {
                for (int x = 0; x < frame.rect.width(); ++x) {
                    const QPoint at = frame.rect.topLeft() + QPoint(x, y);
                    if (screen.rect().contains(at))
                        screen.setPixel(at, 0);
                }
            }
        } else if (frame.disposal == DISPOSE_PREVIOUS) {
            screen = before;
        }
    }
    return shown;
}

ZGGifFrameSource ZGFrameSourceOf(const QList<QImage> &frames, double delay)
{
    // The list is captured by value, and an index outside it yields a null image.
    return {int(frames.size()), [frames](int index) { return frames.value(index); }, delay};
}

QImage ZGSolidCanvas(QSize size, QColor color)
{
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(color);
    return canvas;
}

QImage ZGPhotoLikeCanvas(QSize size, int phase)
{
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor::fromHsv((phase * 7) % 360, 120, 230));
    sky.setColorAt(1, QColor::fromHsv((phase * 7 + 150) % 360, 200, 90));
    painter.fillRect(canvas.rect(), sky);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i) {
        // Each phase step moves the blobs 3 pixels right and turns their hues, so neighbouring
        // phases differ a little everywhere.
        const QPointF centre(size.width() * (0.15 + 0.14 * i) + phase * 3, size.height() * (0.3 + 0.08 * (i % 4)));
        QRadialGradient blob(centre, size.height() * 0.3);
        blob.setColorAt(0, QColor::fromHsv((i * 60 + phase * 5) % 360, 220, 250, 230));
        blob.setColorAt(1, QColor::fromHsv((i * 60 + 30) % 360, 180, 60, 0));
        painter.setBrush(blob);
        painter.drawEllipse(centre, size.height() * 0.3, size.height() * 0.3);
    }
    return canvas;
}

double ZGPsnr(const QImage &a, const QImage &b)
{
    // Converting to RGB32 drops alpha; a size mismatch or an empty image gives 0.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    if (x.size() != y.size() || x.isNull())
        return 0;
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const int dr = qRed(p[col]) - qRed(q[col]);
            const int dg = qGreen(p[col]) - qGreen(q[col]);
            const int db = qBlue(p[col]) - qBlue(q[col]);
            sum += dr * dr + dg * dg + db * db;
        }
    }
    // The mean runs over three channels per pixel. If every channel is off by 1, mse is 1 and the
    // result is 10·log10(65025) ≈ 48.1 dB. Identical images give 99 instead of infinity.
    const double mse = sum / (3.0 * x.width() * x.height());
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}
