// The plain encoder: a palette of its own for every frame.
#include "Export/ZGPlainGifEncoder.h"
#include "ZGGifTestSupport.h"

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
