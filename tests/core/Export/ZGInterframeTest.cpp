// Frames that store only what changed: what a viewer shows must still be the frames
// as composed, whatever the disposal and transparency in between.
#include "Export/ZGFrameQuantizer.h"
#include "Export/ZGGifScreen.h"
#include "Export/ZGPlainGifEncoder.h"
#include "ZGGifTestSupport.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QImage withSquare(QImage canvas, QRect square, QColor color)
{
    QPainter(&canvas).fillRect(square, color);
    return canvas;
}

// Pixels where the shown frame differs from the composed one by more than tolerance
// (in any channel, or in being see-through or not).
int wrongPixels(const QImage &shown, const QImage &composed, int tolerance)
{
    const QImage wanted = composed.convertToFormat(QImage::Format_ARGB32);
    int wrong = 0;
    for (int y = 0; y < wanted.height(); ++y) {
        for (int x = 0; x < wanted.width(); ++x) {
            const QRgb a = shown.pixel(x, y), b = wanted.pixel(x, y);
            if ((qAlpha(a) == 0) != (qAlpha(b) == 0)) {
                ++wrong;
                continue;
            }
            if (qAlpha(b) != 0
                && (std::abs(qRed(a) - qRed(b)) > tolerance || std::abs(qGreen(a) - qGreen(b)) > tolerance
                    || std::abs(qBlue(a) - qBlue(b)) > tolerance))
                ++wrong;
        }
    }
    return wrong;
}

// Film grain: the palette has many colours to find, and dithering much to do.
QImage grainy(QImage canvas, quint32 seed)
{
    QRandomGenerator random(seed);
    for (int y = 0; y < canvas.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(canvas.scanLine(y));
        for (int x = 0; x < canvas.width(); ++x) {
            const auto grain = [&](int v) { return std::clamp(v + int(random.bounded(61)) - 30, 0, 255); };
            row[x] = qRgb(grain(qRed(row[x])), grain(qGreen(row[x])), grain(qBlue(row[x])));
        }
    }
    return canvas;
}

class ZGInterframeTest : public testing::Test
{
protected:
    QList<QImage> writeAndShow(const QList<QImage> &frames, const ZGPlainGifOptions &options, qint64 *bytes = nullptr)
    {
        const QString path = m_dir.filePath(QStringLiteral("out%1.gif").arg(m_count++));
        EXPECT_TRUE(ZGEncodePlainGif(ZGFrameSourceOf(frames), path, {}, options).ok());
        if (bytes)
            *bytes = QFile(path).size();
        m_gif = ZGDecodeGif(path);
        EXPECT_EQ(m_gif.frames.size(), frames.size());
        return ZGShownFrames(m_gif);
    }

    QTemporaryDir m_dir;
    ZGDecodedGif m_gif;
    int m_count = 0;
};

TEST_F(ZGInterframeTest, FlatFramesShowExactlyWhatWasComposed)
{
    // A square moving over a two-tone background, then jumping back, then a frame
    // with a see-through hole, then opaque again: every pixel the square leaves must
    // come back, and the hole must not show earlier frames.
    const QSize size(48, 32);
    QImage ground = ZGSolidCanvas(size, QColor(30, 90, 200));
    QPainter(&ground).fillRect(0, 16, 48, 16, QColor(240, 200, 40));
    QList<QImage> frames;
    for (int x : {2, 10, 18, 26, 4})
        frames.append(withSquare(ground, QRect(x, 8, 12, 12), Qt::red));
    QImage holed = ground;
    {
        QPainter painter(&holed);
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillRect(20, 4, 10, 10, Qt::transparent);
    }
    frames.append(holed);
    frames.append(withSquare(ground, QRect(30, 10, 8, 8), Qt::green));
    // An unchanged frame still takes its place in time.
    frames.append(frames.last());

    for (const int lossy : {0, 60}) {
        const QList<QImage> shown = writeAndShow(frames, {true, lossy});
        ASSERT_EQ(shown.size(), frames.size());
        for (int i = 0; i < frames.size(); ++i)
            EXPECT_EQ(wrongPixels(shown[i], frames[i], 2), 0) << "frame " << i << ", lossy " << lossy;
        // Frames after the first store only the rectangle around their changes.
        EXPECT_LT(m_gif.frames[1].rect.width(), size.width());
        EXPECT_EQ(m_gif.frames.last().rect.size(), QSize(1, 1));
    }
}

TEST_F(ZGInterframeTest, AFrameWithClearPixelsIsShownOnAClearScreenInEveryOrder)
{
    // Forwards and reversed: the see-through frame first, in the middle and last.
    const QSize size(32, 24);
    QImage clear = ZGPhotoLikeCanvas(size, 3);
    {
        QPainter painter(&clear);
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillRect(0, 0, 32, 6, Qt::transparent);
    }
    const QList<QImage> forward{clear, ZGPhotoLikeCanvas(size, 4), clear, ZGPhotoLikeCanvas(size, 5)};
    QList<QImage> reversed(forward.crbegin(), forward.crend());
    for (const QList<QImage> &frames : {forward, reversed}) {
        const QList<QImage> shown = writeAndShow(frames, {true, 0});
        ASSERT_EQ(shown.size(), frames.size());
        for (int i = 0; i < frames.size(); ++i) {
            for (int x = 0; x < size.width(); ++x)
                ASSERT_EQ(qAlpha(shown[i].pixel(x, 2)) == 0, qAlpha(frames[i].pixel(x, 2)) == 0) << "frame " << i;
            EXPECT_GT(ZGPsnr(frames[i], shown[i]), 30.0) << "frame " << i;
        }
        // Looping shows the first frame over the last: with see-through pixels in the
        // first, the last leaves a clear screen.
        if (frames.first() == clear) {
            EXPECT_EQ(m_gif.frames.last().disposal, 2);
        }
    }
}

TEST_F(ZGInterframeTest, PhotoFramesStayWithinTheQuantisersErrorAndShrink)
{
    // A camera pan over a still scene with a steady corner: most pixels repeat.
    const QSize size(96, 64);
    const QImage scene = ZGPhotoLikeCanvas(QSize(160, 64), 0);
    QList<QImage> frames;
    for (int i = 0; i < 8; ++i) {
        QImage frame = ZGPhotoLikeCanvas(size, 0);
        QPainter(&frame).drawImage(QPoint(0, 0), scene, QRect(i * 2, 0, 48, 64));
        frames.append(frame);
    }
    qint64 wholeBytes = 0, interBytes = 0, lossyBytes = 0;
    const QList<QImage> whole = writeAndShow(frames, {false, 0}, &wholeBytes);
    const QList<QImage> inter = writeAndShow(frames, {true, 0}, &interBytes);
    const QList<QImage> lossy = writeAndShow(frames, {true, 40}, &lossyBytes);
    for (int i = 0; i < frames.size(); ++i) {
        const double reference = ZGPsnr(frames[i], whole[i]);
        EXPECT_GT(ZGPsnr(frames[i], inter[i]), reference - 2.0) << "frame " << i;
        EXPECT_GT(ZGPsnr(frames[i], lossy[i]), std::min(reference - 6.0, 30.0)) << "frame " << i;
    }
    EXPECT_LT(interBytes, wholeBytes * 8 / 10);
    EXPECT_LT(lossyBytes, interBytes);
}

TEST_F(ZGInterframeTest, WithoutOptionsEveryFrameIsWholeAndClearsTheScreen)
{
    const QList<QImage> frames{ZGPhotoLikeCanvas(QSize(40, 30), 1), ZGPhotoLikeCanvas(QSize(40, 30), 1)};
    writeAndShow(frames, {});
    for (const ZGDecodedFrame &frame : m_gif.frames) {
        EXPECT_EQ(frame.rect, QRect(0, 0, 40, 30));
        EXPECT_EQ(frame.disposal, 2);
    }
}

TEST_F(ZGInterframeTest, CaptionsKeepTheirDrawnColours)
{
    // Captions outlined in a second colour, as the writer draws them: white on black,
    // and colours the photo does not have. They move a little from frame to frame over
    // a still photo with a band of near-white, where the white fill is within any
    // threshold of what the screen shows, and lossy compression would take the nearby
    // colours.
    const QSize size(160, 90);
    const auto captionAt = [size](int shift) {
        QImage caption(size, QImage::Format_ARGB32_Premultiplied);
        caption.fill(Qt::transparent);
        QPainter painter(&caption);
        painter.setRenderHint(QPainter::Antialiasing);
        QFont font;
        font.setPixelSize(34);
        font.setBold(true);
        QPainterPath text;
        text.addText(6 + shift, 60, font, QStringLiteral("Hi!"));
        painter.setPen(QPen(Qt::black, 4));
        painter.setBrush(Qt::white);
        painter.drawPath(text);
        painter.translate(80, 0);
        painter.setPen(QPen(QColor(20, 30, 90), 4));
        painter.setBrush(QColor(250, 120, 200));
        painter.drawPath(text);
        return caption;
    };
    QImage photo = grainy(ZGPhotoLikeCanvas(size, 9), 1);
    QPainter(&photo).fillRect(0, 40, size.width(), 14, QColor(253, 253, 253));
    QList<ZGGifFrame> frames;
    for (int i = 0; i < 4; ++i) {
        ZGGifFrame frame(photo);
        QPainter painter(&frame.canvas);
        frame.overlays = captionAt(2 * i);
        painter.drawImage(0, 0, frame.overlays);
        frames.append(frame);
    }
    const QList<QRgb> drawnColours{qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(20, 30, 90), qRgb(250, 120, 200)};
    for (const ZGPlainGifOptions options : {ZGPlainGifOptions{false, 0}, ZGPlainGifOptions{true, 0},
                                            ZGPlainGifOptions{false, 80}, ZGPlainGifOptions{true, 80}}) {
        const QString path = m_dir.filePath(QStringLiteral("caption%1-%2.gif").arg(options.interframe).arg(options.lossy));
        const ZGGifFrameSource source{int(frames.size()), [&frames](int i) { return frames.at(i); }, 0.1};
        ASSERT_TRUE(ZGEncodePlainGif(source, path, {}, options).ok());
        const QList<QImage> shown = ZGShownFrames(ZGDecodeGif(path));
        ASSERT_EQ(shown.size(), frames.size());
        for (int i = 0; i < frames.size(); ++i) {
            int solid = 0, exact = 0;
            for (int y = 0; y < size.height(); ++y) {
                for (int x = 0; x < size.width(); ++x) {
                    const QRgb drawn = frames[i].overlays.pixel(x, y);
                    if (qAlpha(drawn) != 255 || !drawnColours.contains(drawn))
                        continue;
                    ++solid;
                    exact += shown[i].pixel(x, y) == drawn;
                }
            }
            ASSERT_GT(solid, 500);
            EXPECT_EQ(exact, solid) << "frame " << i << (options.interframe ? ", inter-frame" : "") << ", lossy "
                                    << options.lossy;
        }
    }
}

TEST(ZGGifMotion, OnlyDrawnPixelsThatChangeCountAsMovingAndRaiseTheLevel)
{
    // A sticker on a see-through canvas: the clear half must not pass for motion.
    QImage previous(40, 20, QImage::Format_ARGB32_Premultiplied);
    previous.fill(Qt::transparent);
    QPainter(&previous).fillRect(0, 0, 20, 20, QColor(200, 40, 40));
    const QByteArray before = ZGOpaqueOrClearRgba(previous);
    const double tolerance = ZGGifScreen::tolerance(0);
    EXPECT_EQ(ZGMovingShare(before, ZGGifScreen::changeWeights(before, before, tolerance)), 0.0);
    const QByteArray halfMoved = ZGOpaqueOrClearRgba(withSquare(previous, QRect(0, 0, 10, 20), QColor(20, 40, 200)));
    EXPECT_DOUBLE_EQ(ZGMovingShare(halfMoved, ZGGifScreen::changeWeights(halfMoved, before, tolerance)), 0.5);

    EXPECT_EQ(ZGLossyForMotion(20, 0.0), 20);
    EXPECT_EQ(ZGLossyForMotion(20, 0.5), 40);
    EXPECT_EQ(ZGLossyForMotion(40, 1.0), 100);
    EXPECT_EQ(ZGLossyForMotion(0, 1.0), 0);
}

} // namespace
