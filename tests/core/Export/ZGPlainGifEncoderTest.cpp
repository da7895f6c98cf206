// The plain encoder: a palette of its own for every frame.
#include "Export/ZGFrameQuantizer.h"
#include "Export/ZGPlainGifEncoder.h"
#include "ZGGifTestSupport.h"

#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ZGPlainGifEncoder, GivesEveryFrameItsOwnColourTable)
{
    const QList<QImage> frames{ZGPhotoLikeCanvas(QSize(64, 48), 0), ZGSolidCanvas(QSize(64, 48), Qt::green),
                               ZGPhotoLikeCanvas(QSize(64, 48), 30)};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("local.gif"));
    ASSERT_TRUE(ZGEncodePlainGif(ZGFrameSourceOf(frames), path).ok());
    const ZGDecodedGif gif = ZGDecodeGif(path);
    ASSERT_EQ(gif.frames.size(), 3);
    EXPECT_EQ(gif.globalColorCount, 0);
    for (const ZGDecodedFrame &frame : gif.frames) {
        EXPECT_GE(frame.localColorCount, 2);
        EXPECT_LE(frame.localColorCount, 256);
    }
    // A one-colour frame needs no more than the smallest table.
    EXPECT_EQ(gif.frames[1].localColorCount, 2);
    EXPECT_EQ(gif.frames[1].image.pixel(10, 10), qRgb(0, 255, 0));
}

TEST(ZGPlainGifEncoder, HoldsEachFrameToTheColoursAsked)
{
    // A large first frame and a changed second one (remapped against the first) each
    // keep to the table size asked, and still show the picture.
    const QList<QImage> frames{ZGPhotoLikeCanvas(QSize(400, 300), 0), ZGPhotoLikeCanvas(QSize(400, 300), 9)};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("few.gif"));
    ZGPlainGifOptions options;
    options.interframe = true;
    options.colours = 32;
    ASSERT_TRUE(ZGEncodePlainGif(ZGFrameSourceOf(frames), path, {}, options).ok());
    const ZGDecodedGif gif = ZGDecodeGif(path);
    ASSERT_EQ(gif.frames.size(), 2);
    for (const ZGDecodedFrame &frame : gif.frames)
        EXPECT_LE(frame.localColorCount, 32);
    EXPECT_GT(ZGPsnr(frames[1], gif.frames[1].image), 24.0);
}

TEST(ZGPlainGifEncoder, ShowsHalfTransparentPaintOpaqueInItsOwnColour)
{
    // Premultiplied (64, 0, 0, 128) is straight red at half coverage; only alpha 0
    // becomes transparent.
    QImage frame(QSize(8, 8), QImage::Format_ARGB32_Premultiplied);
    frame.fill(qRgba(128, 0, 0, 128));
    frame.setPixel(0, 0, 0);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("half.gif"));
    ASSERT_TRUE(ZGEncodePlainGif(ZGFrameSourceOf({frame}), path).ok());
    const ZGDecodedGif gif = ZGDecodeGif(path);
    ASSERT_EQ(gif.frames.size(), 1);
    EXPECT_EQ(qAlpha(gif.frames[0].image.pixel(0, 0)), 0);
    EXPECT_EQ(gif.frames[0].image.pixel(4, 4), qRgb(255, 0, 0));
}

} // namespace

TEST(ZGPlainGifEncoder, RemapsToColoursChosenAheadWithinTheQuantisersError)
{
    // Colours chosen from a frame (as the encoder does ahead of the screen) serve its
    // remap, alone and over a background, small frames in one piece and large ones in
    // parts: pixels left see-through for the screen stay transparent in every part.
    // What a viewer sees: the screen beneath (or nothing) through the transparent entry.
    const auto shown = [](const ZGIndexedFrame &frame, const QImage &beneath = {}) {
        QImage image(frame.width, frame.height, QImage::Format_ARGB32);
        for (int i = 0; i < frame.width * frame.height; ++i) {
            const int index = uchar(frame.indices[i]), x = i % frame.width, y = i / frame.width;
            const QRgb screen = beneath.isNull() ? 0u : beneath.pixel(x, y);
            image.setPixel(x, y, index == frame.transparentIndex ? screen : frame.palette.value(index));
        }
        return image;
    };
    for (const QSize size : {QSize(64, 48), QSize(400, 300)}) {
        SCOPED_TRACE(size.width());
        const int w = size.width(), h = size.height();
        const QImage canvas = ZGPhotoLikeCanvas(size, 2);
        const QByteArray rgba = ZGOpaqueOrClearRgba(canvas);
        const ZGIndexedFrame reference = ZGQuantizeRgba(rgba, w, h);
        const ZGFramePalette palette = ZGChoosePalette(rgba, w, h, {});
        ASSERT_FALSE(palette.isNull());
        const ZGIndexedFrame ahead = ZGRemapRgba(palette, rgba, w, h, {});
        ASSERT_FALSE(ahead.isNull());
        EXPECT_GT(ZGPsnr(canvas, shown(ahead)), ZGPsnr(canvas, shown(reference)) - 1.5);

        // A band of columns from top to bottom is left to the screen.
        QByteArray partly = rgba;
        for (int y = 0; y < h; ++y)
            std::fill_n(partly.data() + (qsizetype(y) * w + w / 4) * 4, (w / 4) * 4, char(0));
        ZGQuantizeHints hints;
        const QImage screen = ZGPhotoLikeCanvas(size, 40);
        hints.background = ZGOpaqueOrClearRgba(screen);
        const ZGIndexedFrame over = ZGRemapRgba(palette, partly, w, h, hints);
        ASSERT_FALSE(over.isNull());
        ASSERT_GE(over.transparentIndex, 0);
        int clearInBand = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = w / 4; x < w / 2; ++x)
                clearInBand += uchar(over.indices[y * w + x]) == over.transparentIndex ? 1 : 0;
        }
        EXPECT_EQ(clearInBand, h * (w / 4));
        for (const char index : over.indices)
            ASSERT_LT(uchar(index), over.palette.size());
        const QRect drawn(w / 2, 0, w / 2, h);
        EXPECT_GT(ZGPsnr(canvas.copy(drawn), shown(over, screen).copy(drawn)),
                  ZGPsnr(canvas.copy(drawn), shown(reference).copy(drawn)) - 1.5);
    }
}

TEST(ZGPlainGifEncoder, LargeFramesKeepThinLinesAndSeeThroughPixels)
{
    // On a large photo-like frame, a line one pixel high in a colour found nowhere else
    // keeps its colour, and a few see-through pixels stay see-through.
    QImage canvas = ZGPhotoLikeCanvas(QSize(640, 480), 5).convertToFormat(QImage::Format_ARGB32);
    const QRgb green = qRgb(0, 255, 0);
    for (int x = 0; x < canvas.width(); ++x)
        canvas.setPixel(x, 101, green);
    const QRect hole(500, 400, 2, 2);
    {
        QPainter painter(&canvas);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(hole, Qt::transparent);
    }
    const ZGIndexedFrame frame = ZGQuantizeFrame(canvas);
    ASSERT_FALSE(frame.isNull());
    const auto colourAt = [&frame](int x, int y) { return frame.palette.value(uchar(frame.indices[y * frame.width + x])); };
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 24 && std::abs(qGreen(a) - qGreen(b)) <= 24
               && std::abs(qBlue(a) - qBlue(b)) <= 24;
    };
    int lineNear = 0;
    for (int x = 0; x < canvas.width(); ++x)
        lineNear += near(colourAt(x, 101), green) ? 1 : 0;
    EXPECT_GE(lineNear, canvas.width() * 95 / 100);
    ASSERT_GE(frame.transparentIndex, 0);
    for (int y = hole.top(); y <= hole.bottom(); ++y) {
        for (int x = hole.left(); x <= hole.right(); ++x)
            EXPECT_EQ(uchar(frame.indices[y * frame.width + x]), frame.transparentIndex);
    }
}

TEST(ZGPlainGifEncoder, FlatAreasOfPhotoLikeFramesKeepTheirExactColour)
{
    // Colours are chosen from a coarser copy of a many-coloured frame; a flat area whose
    // colour lies between the coarse steps still comes out in its own colour, undithered.
    QImage canvas = ZGPhotoLikeCanvas(QSize(640, 480), 7).convertToFormat(QImage::Format_ARGB32);
    const QRgb flat = qRgb(101, 57, 203);
    const QRect patch(200, 150, 120, 120);
    QPainter(&canvas).fillRect(patch, QColor::fromRgb(flat));
    const ZGIndexedFrame frame = ZGQuantizeFrame(canvas);
    ASSERT_FALSE(frame.isNull());
    const QRect inside = patch.adjusted(2, 2, -2, -2);
    int exact = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            exact += frame.palette.value(uchar(frame.indices[y * frame.width + x])) == flat ? 1 : 0;
    }
    EXPECT_GE(exact, inside.width() * inside.height() * 99 / 100);
}
