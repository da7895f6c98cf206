// Our LZW encoder, read back by giflib: exact at level 0, within its bound above it.
#include "Export/ZGFrameQuantizer.h"
#include "Export/ZGGifStreamWriter.h"
#include "Export/ZGLzwEncoder.h"
#include "ZGGifTestSupport.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A frame of size × size with colorCount grey levels: runs, repeats and noise, so that
// the string table fills up and is cleared several times on the larger frames.
ZGIndexedFrame patternFrame(int size, int colorCount, quint32 seed)
{
    ZGIndexedFrame frame;
    frame.width = frame.height = size;
    for (int i = 0; i < colorCount; ++i)
        frame.palette.append(qRgb(i * 255 / std::max(colorCount - 1, 1), i * 255 / std::max(colorCount - 1, 1), 128));
    QRandomGenerator random(seed);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int kind = (y / 8) % 3;
            const int index = kind == 0 ? (x / 5) % colorCount : kind == 1 ? int(random.bounded(colorCount))
                                                                            : (x * y) % colorCount;
            frame.indices.append(char(index));
        }
    }
    return frame;
}

// Writes one frame with our encoder and reads it back with giflib.
ZGDecodedFrame roundTrip(ZGIndexedFrame &frame, int lossy, const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    auto writer = ZGGifStreamWriter::create(&file, QSize(frame.width, frame.height));
    EXPECT_TRUE(writer);
    if (!writer)
        return {};
    EXPECT_TRUE(writer->writeFrame(frame, {10, ZGGifDisposal::Clear, lossy}));
    EXPECT_TRUE(writer->finish());
    file.close();
    const ZGDecodedGif gif = ZGDecodeGif(path);
    EXPECT_EQ(gif.frames.size(), 1);
    return gif.frames.value(0);
}

TEST(ZGLzwEncoder, LevelZeroGivesBackEveryIndexForEveryCodeSize)
{
    QTemporaryDir dir;
    const struct
    {
        int size;
        int colors;
    } cases[] = {{1, 2}, {7, 2}, {40, 3}, {64, 4}, {120, 16}, {200, 256}, {300, 200}};
    for (const auto &c : cases) {
        ZGIndexedFrame frame = patternFrame(c.size, c.colors, 7);
        const QByteArray original = frame.indices;
        const ZGDecodedFrame decoded = roundTrip(frame, 0, dir.filePath("exact.gif"));
        EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(decoded.indices.constData()), decoded.indices.size()),
                  original)
            << c.size << " px, " << c.colors << " colours";
        EXPECT_EQ(frame.indices, original) << "level 0 leaves the indices alone";
    }
}

TEST(ZGLzwEncoder, LossyLevelsShrinkTheDataWithinTheirBoundAndReportWhatIsShown)
{
    QTemporaryDir dir;
    qint64 previousSize = std::numeric_limits<qint64>::max();
    for (const int lossy : {0, 20, 60, 100}) {
        ZGIndexedFrame frame = patternFrame(160, 64, 3);
        const QByteArray original = frame.indices;
        const QString path = dir.filePath(QStringLiteral("lossy%1.gif").arg(lossy));
        const ZGDecodedFrame decoded = roundTrip(frame, lossy, path);
        // The encoder rewrites its frame to exactly what a decoder sees.
        EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(decoded.indices.constData()), decoded.indices.size()),
                  frame.indices)
            << "level " << lossy;
        double worst = 0;
        for (qsizetype i = 0; i < original.size(); ++i) {
            const QRgb a = frame.palette[uchar(original[i])], b = frame.palette[uchar(frame.indices[i])];
            const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
            worst = std::max(worst, std::sqrt((2 * dr * dr + 4 * dg * dg + 3 * db * db) / 9.0));
        }
        // Within the bound: a substitute lies at most lossy / 2 away, in the encoder's
        // measure (channels weighted as the eye sees them).
        EXPECT_LE(worst, lossy / 2.0 + 0.5) << "level " << lossy;
        const qint64 size = QFile(path).size();
        EXPECT_LE(size, previousSize) << "level " << lossy;
        previousSize = size;
    }
    EXPECT_LT(previousSize, QFile(dir.filePath("lossy0.gif")).size() * 9 / 10);
}

TEST(ZGLzwEncoder, LargeFramesCodedInPartsReadBackAsWritten)
{
    // Large frames are coded in two parts at once, the second after a clear code read
    // at whatever size the first part's codes had grown to.
    QTemporaryDir dir;
    for (const int lossy : {0, 30}) {
        ZGIndexedFrame frame = patternFrame(400, 200, 11);
        const QByteArray original = frame.indices;
        const ZGDecodedFrame decoded = roundTrip(frame, lossy, dir.filePath("large.gif"));
        EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(decoded.indices.constData()), decoded.indices.size()),
                  frame.indices)
            << "level " << lossy;
        if (lossy == 0)
            EXPECT_EQ(frame.indices, original);
        else
            EXPECT_NE(frame.indices, original);
    }
}

TEST(ZGLzwEncoder, NeverTradesTheTransparentEntry)
{
    // Two entries of the same colour, one of them transparent: a lossy run may not
    // swap one for the other, since the transparent one shows the screen beneath.
    ZGIndexedFrame frame = patternFrame(64, 2, 5);
    frame.palette = {qRgb(10, 10, 10), qRgb(12, 12, 12)};
    frame.transparentIndex = 1;
    const QByteArray original = frame.indices;
    QTemporaryDir dir;
    roundTrip(frame, 100, dir.filePath("clear.gif"));
    EXPECT_EQ(frame.indices, original);
}

} // namespace
