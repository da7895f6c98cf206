// The optimising encoder: one colour map for all frames, built by ImageMagick.
#include "Export/ZGMagickSession.h"
#include "Export/ZGOptimizedGifEncoder.h"
#include "ZGGifTestSupport.h"
#include "ZGWriteFaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <future>
#include <unistd.h>
#include <vector>
#include <gtest/gtest.h>

namespace {

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ZGOptimizedGifEncoder, QuantisesAllFramesIntoOneGlobalPalette)
{
    // Frames of very different colours: a palette built from one frame alone could not
    // hold the others' colours.
    const QList<QRgb> colors{qRgb(220, 20, 20), qRgb(20, 200, 40), qRgb(30, 40, 220), qRgb(240, 230, 30)};
    QList<QImage> frames;
    for (const QRgb color : colors) {
        QImage frame = ZGPhotoLikeCanvas(QSize(96, 64), int(color % 40));
        QPainter(&frame).fillRect(32, 16, 32, 32, QColor(color));
        frames.append(frame);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("global.gif"));
    ASSERT_TRUE(ZGEncodeOptimizedGif(ZGFrameSourceOf(frames), path).ok());

    const ZGDecodedGif gif = ZGDecodeGif(path);
    ASSERT_EQ(gif.frames.size(), frames.size());
    EXPECT_GT(gif.globalColorCount, 0);
    EXPECT_LE(gif.globalColorCount, 256);
    for (int i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(gif.frames[i].localColorCount, 0) << "frame " << i;
        const QRgb centre = gif.frames[i].image.pixel(48, 32);
        EXPECT_LE(std::abs(qRed(centre) - qRed(colors[i])) + std::abs(qGreen(centre) - qGreen(colors[i]))
                      + std::abs(qBlue(centre) - qBlue(colors[i])),
                  30)
            << "frame " << i;
        EXPECT_GT(ZGPsnr(frames[i], gif.frames[i].image), 28.0) << "frame " << i;
    }
}

TEST(ZGOptimizedGifEncoder, MeasuringTheErrorDoesNotChangeTheBytes)
{
    QList<QImage> frames;
    for (int i = 0; i < 3; ++i)
        frames.append(ZGPhotoLikeCanvas(QSize(80, 60), i * 20));
    QTemporaryDir dir;
    const QString measured = dir.filePath(QStringLiteral("measured.gif"));
    const QString unmeasured = dir.filePath(QStringLiteral("unmeasured.gif"));
    ASSERT_TRUE(ZGEncodeOptimizedGif(ZGFrameSourceOf(frames), measured, {}, {true}).ok());
    ASSERT_TRUE(ZGEncodeOptimizedGif(ZGFrameSourceOf(frames), unmeasured, {}, {false}).ok());
    const QByteArray bytes = contentsOf(measured);
    EXPECT_GT(bytes.size(), 100);
    EXPECT_EQ(bytes, contentsOf(unmeasured));
}

TEST(ZGOptimizedGifEncoder, WritesToPathsTheLibraryWouldReadAsSyntax)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("100% [1] @list.gif"));
    const QList<QImage> frames{ZGSolidCanvas(QSize(8, 8), Qt::red), ZGSolidCanvas(QSize(8, 8), Qt::blue)};
    ASSERT_TRUE(ZGEncodeOptimizedGif(ZGFrameSourceOf(frames), path).ok());
    EXPECT_EQ(ZGDecodeGif(path).frames.size(), 2);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("100% [1] @list.gif")});
}

TEST(ZGOptimizedGifEncoder, AStillPictureHasNoLoopExtension)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("still.gif"));
    ASSERT_TRUE(ZGEncodeOptimizedGif(ZGFrameSourceOf({ZGSolidCanvas(QSize(8, 8), Qt::red)}), path).ok());
    const ZGDecodedGif gif = ZGDecodeGif(path);
    EXPECT_EQ(gif.frames.size(), 1);
    EXPECT_EQ(gif.loopCount, -1);
}

// The library is shut down after the last encoder only: one run ending must not pull
// it from under another.
TEST(ZGOptimizedGifEncoder, RunsOnSeveralThreadsAtOnce)
{
    QTemporaryDir dir;
    QList<QImage> frames;
    for (int i = 0; i < 4; ++i)
        frames.append(ZGPhotoLikeCanvas(QSize(120, 90), i * 15));
    std::vector<std::future<ZGGifResult>> runs;
    for (int run = 0; run < 4; ++run) {
        runs.push_back(std::async(std::launch::async, [&, run] {
            return ZGEncodeOptimizedGif(ZGFrameSourceOf(frames), dir.filePath(QStringLiteral("run%1.gif").arg(run)));
        }));
    }
    for (int run = 0; run < int(runs.size()); ++run) {
        EXPECT_TRUE(runs[size_t(run)].get().ok()) << "run " << run;
        EXPECT_EQ(ZGDecodeGif(dir.filePath(QStringLiteral("run%1.gif").arg(run))).frames.size(), 4);
    }
}

// Sets the library's memory budget for the sessions started while it lives.
class ZGPixelMemoryBudget
{
public:
    explicit ZGPixelMemoryBudget(quint64 bytes) { ZGMagickSession::setPixelMemoryBudget(bytes); }
    ~ZGPixelMemoryBudget() { ZGMagickSession::setPixelMemoryBudget(ZGMagickSession::kDefaultPixelMemoryBudget); }
};

// Debian's policy holds the pixel cache to 256 MiB, and the library refuses to raise a
// limit above its policy: a budget past that must still be honoured, since frames past
// the memory budget are several times slower. 300 frames of 640 × 480 take 737 MB at
// 16 bits per channel.
TEST(ZGOptimizedGifEncoder, HoldsThreeHundredFramesOfVgaInMemoryWhenTheBudgetAllows)
{
    const ZGPixelMemoryBudget budget(quint64(1) << 30);
    {
        const ZGMagickSession session;
        EXPECT_GE(session.memoryLimit(), quint64(300) * 640 * 480 * 8);
    }
    const QImage base = ZGSolidCanvas(QSize(640, 480), QColor(40, 90, 160));
    ZGGifFrameSource source{300, [&base](int index) {
                                QImage frame = base;
                                QPainter(&frame).fillRect(index * 2, 200, 40, 40, Qt::white);
                                return frame;
                            },
                            1.0 / 30};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.gif"));
    const ZGGifResult result = ZGEncodeOptimizedGif(source, path);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    const ZGDecodedGif gif = ZGDecodeGif(path);
    ASSERT_EQ(gif.frames.size(), 300);
    EXPECT_EQ(gif.frames[299].localColorCount, 0);
    EXPECT_EQ(gif.frames[299].image.pixel(598 + 20, 220), qRgb(255, 255, 255));
}

QList<QImage> photoFrames(int count, QSize size)
{
    QList<QImage> frames;
    for (int i = 0; i < count; ++i)
        frames.append(ZGPhotoLikeCanvas(size, i * 7));
    return frames;
}

TEST(ZGOptimizedGifEncoder, KeepsItsPixelsToABudget)
{
    const ZGMagickSession session;
    EXPECT_EQ(session.memoryLimit(), ZGMagickSession::kDefaultPixelMemoryBudget);
}

TEST(ZGOptimizedGifEncoder, SpilledFramesGiveTheSameBytesAndLeaveNoFiles)
{
    const QList<QImage> frames = photoFrames(12, QSize(160, 120));
    QTemporaryDir dir;
    const QString inMemory = dir.filePath(QStringLiteral("memory.gif"));
    ASSERT_TRUE(ZGEncodeOptimizedGif(ZGFrameSourceOf(frames), inMemory).ok());

    // 160 × 120 at 16 bits a channel takes 150 KiB: most frames go to disk.
    const ZGPixelMemoryBudget budget(300 * 1024);
    QString spillFolder;
    qsizetype spilledFiles = 0;
    const ZGGifProgress watch = [&](ZGGifStage stage, double) {
        if (stage == ZGGifStage::Optimizing && spillFolder.isEmpty()) {
            const ZGMagickSession session;
            spillFolder = session.spillFolder();
            spilledFiles = QDir(spillFolder).entryList(QDir::Files).size();
        }
        return true;
    };
    const QString spilled = dir.filePath(QStringLiteral("spilled.gif"));
    const ZGGifResult result = ZGEncodeOptimizedGif(ZGFrameSourceOf(frames), spilled, watch);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(contentsOf(spilled), contentsOf(inMemory));
    ASSERT_FALSE(spillFolder.isEmpty());
    EXPECT_TRUE(spillFolder.startsWith(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)))
        << spillFolder.toStdString();
    EXPECT_GE(spilledFiles, 10);
    EXPECT_FALSE(QFileInfo::exists(spillFolder));
}

// A process that crashed in the middle of a long GIF left its spill folder behind; the
// next one removes it, and leaves alone the folder of a process still running.
TEST(ZGOptimizedGifEncoder, RemovesTheSpillFoldersOfEndedProcesses)
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    const QString ended = cache + QStringLiteral("/imagemagick-2147483646-AbCdEf");
    const QString running = cache + QStringLiteral("/imagemagick-%1-GhIjKl").arg(getppid());
    for (const QString &folder : {ended, running}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile leftover(folder + QStringLiteral("/magick-frame"));
        ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    }
    QTemporaryDir dir;
    ASSERT_TRUE(
        ZGEncodeOptimizedGif(ZGFrameSourceOf({ZGSolidCanvas(QSize(8, 8), Qt::red)}), dir.filePath(QStringLiteral("x.gif")))
            .ok());
    EXPECT_FALSE(QFileInfo::exists(ended));
    EXPECT_TRUE(QFileInfo::exists(running));
    QDir(running).removeRecursively();
}

// A full disk, as the process sees it when its files may not grow past a size: the
// spill fails while the frames are handed over (a frame's file is larger than the
// room left) or while they are quantised (the colour indexes no longer fit beside the
// pixels). Either way a clear failure, no crash, no file, and the next run works.
TEST(ZGOptimizedGifEncoder, AFullDiskWhileSpillingFailsCleanly)
{
    // A 100 × 100 frame spills 80,000 bytes of pixels, and 100,000 with its indexes.
    const struct
    {
        const char *when;
        qint64 room;
    } cases[] = {{"handing frames over", 40'000}, {"quantising", 90'000}};
    const QList<QImage> frames = photoFrames(6, QSize(100, 100));
    for (const auto &c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("full.gif"));
        ZGGifResult result;
        {
            const ZGPixelMemoryBudget budget(1);
            const ZGFileSizeLimit full(c.room);
            ASSERT_TRUE(full.active());
            result = ZGEncodeOptimizedGif(ZGFrameSourceOf(frames), path);
        }
        EXPECT_EQ(result.status, ZGGifResult::Failed) << c.when;
        EXPECT_TRUE(result.error.startsWith(QStringLiteral("ImageMagick could not"))) << result.error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path)) << c.when;
        EXPECT_TRUE(ZGEncodeOptimizedGif(ZGFrameSourceOf(frames), path).ok()) << c.when;
    }
}

} // namespace
