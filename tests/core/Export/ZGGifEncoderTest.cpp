// Behaviour both GIF encoders share, checked by decoding their files with giflib.
#include "Export/ZGOptimizedGifEncoder.h"
#include "Export/ZGPlainGifEncoder.h"
#include "ZGGifTestSupport.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Pairs a printable name with an encoder entry point. The name becomes each instantiated test's
// suffix.
struct ZGEncoderCase
{
    const char *name;
    ZGGifResult (*encode)(const ZGGifFrameSource &, const QString &, const ZGGifProgress &);
};

// Both wrappers bring the two encoders to the one three-argument signature the function pointer in
// ZGEncoderCase needs.
ZGGifResult encodeOptimized(const ZGGifFrameSource &source, const QString &path, const ZGGifProgress &progress)
{
    return ZGEncodeOptimizedGif(source, path, progress);
}

ZGGifResult encodePlain(const ZGGifFrameSource &source, const QString &path, const ZGGifProgress &progress)
{
    return ZGEncodePlainGif(source, path, progress);
}

// Compares the colour channels only, each within the tolerance; alpha is ignored.
bool near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Each test gets a fresh temporary folder, which is removed when the fixture is destroyed. The
// tests can therefore require the folder to hold exactly the files they expect.
class ZGGifEncoderTest : public testing::TestWithParam<ZGEncoderCase>
{
protected:
    ZGGifResult encode(const ZGGifFrameSource &source, const QString &path, const ZGGifProgress &progress = {})
    {
        return GetParam().encode(source, path, progress);
    }
    QString pathOf(const QString &name) const { return dir.filePath(name); }
    // Hidden files are listed too, so a leftover dot-named temporary file would fail the checks
    // that the folder holds only the output.
    QStringList filesInDir() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
};

TEST_P(ZGGifEncoderTest, WritesFramesInOrderWithLoopAndDelay)
{
    const QList<QColor> colors{Qt::red, Qt::green, Qt::blue, Qt::yellow, QColor(128, 0, 128)};
    QList<QImage> frames;
    for (const QColor &color : colors)
        frames.append(ZGSolidCanvas(QSize(40, 30), color));
    const QString path = pathOf(QStringLiteral("order.gif"));
    ASSERT_TRUE(encode(ZGFrameSourceOf(frames), path).ok());

    const ZGDecodedGif gif = ZGDecodeGif(path);
    ASSERT_TRUE(gif.ok);
    EXPECT_EQ(gif.version, "GIF89a");
    EXPECT_EQ(gif.screenSize, QSize(40, 30));
    // A GIF loop count of 0 means the animation repeats forever.
    EXPECT_EQ(gif.loopCount, 0);
    ASSERT_EQ(gif.frames.size(), colors.size());
    for (int i = 0; i < colors.size(); ++i) {
        // Sampling the centre pixel with a tolerance of 8 allows for palette quantisation of the
        // solid colour.
        EXPECT_TRUE(near(gif.frames[i].image.pixel(20, 15), colors[i].rgb(), 8)) << "frame " << i;
        EXPECT_EQ(gif.frames[i].transparentIndex, -1) << "frame " << i;
    }
    // No helper or temporary file may remain beside the finished GIF.
    EXPECT_EQ(filesInDir(), QStringList{QStringLiteral("order.gif")});
}

TEST_P(ZGGifEncoderTest, StoresTheDelayInRoundedHundredths)
{
    const struct
    {
        double seconds;
        int hundredths;
    } cases[] = {{0.1, 10}, {1.0 / 30, 3}, {1.0 / 7, 14}, {0.125, 13}, {0.005, 1}, {2.5, 250},
                 // The 16-bit field's longest delay, and longer ones kept at it.
                 {655.35, 65535}, {700.0, 65535}};
    const QList<QImage> frames{ZGSolidCanvas(QSize(8, 8), Qt::red), ZGSolidCanvas(QSize(8, 8), Qt::blue)};
    for (const auto &c : cases) {
        // Every case writes to the same path, so each encode must overwrite the previous file.
        const QString path = pathOf(QStringLiteral("delay.gif"));
        ASSERT_TRUE(encode(ZGFrameSourceOf(frames, c.seconds), path).ok());
        const ZGDecodedGif gif = ZGDecodeGif(path);
        ASSERT_EQ(gif.frames.size(), 2);
        for (const ZGDecodedFrame &frame : gif.frames)
            EXPECT_EQ(frame.delay, c.hundredths) << c.seconds << " s";
    }
}

TEST_P(ZGGifEncoderTest, KeepsUnpaintedPixelsTransparentWithoutShowingEarlierFrames)
{
    QImage half(QSize(40, 20), QImage::Format_ARGB32_Premultiplied);
    half.fill(Qt::transparent);
    QPainter(&half).fillRect(20, 0, 20, 20, QColor(0, 90, 200));
    const QList<QImage> frames{ZGSolidCanvas(QSize(40, 20), Qt::red), half};
    const QString path = pathOf(QStringLiteral("clear.gif"));
    ASSERT_TRUE(encode(ZGFrameSourceOf(frames), path).ok());

    const ZGDecodedGif gif = ZGDecodeGif(path);
    ASSERT_EQ(gif.frames.size(), 2);
    const ZGDecodedFrame &second = gif.frames[1];
    // The second frame needs a transparent index for its unpainted left half to decode with alpha
    // 0.
    ASSERT_GE(second.transparentIndex, 0);
    for (const QPoint p : {QPoint(0, 0), QPoint(10, 10), QPoint(19, 19)})
        EXPECT_EQ(qAlpha(second.image.pixel(p)), 0) << p.x() << "," << p.y();
    for (const QPoint p : {QPoint(20, 0), QPoint(30, 10), QPoint(39, 19)})
        EXPECT_TRUE(near(second.image.pixel(p), qRgb(0, 90, 200), 12)) << p.x() << "," << p.y();
    // The red frame is cleared before the half-painted one is shown.
    EXPECT_EQ(gif.frames[0].disposal, DISPOSE_BACKGROUND);
}

TEST_P(ZGGifEncoderTest, LeavesOutPositionsWithoutAPicture)
{
    // The null QImage in the middle is a position with no picture. It must be skipped, leaving two
    // frames in their original order.
    const QList<QImage> frames{ZGSolidCanvas(QSize(16, 16), Qt::red), QImage(), ZGSolidCanvas(QSize(16, 16), Qt::blue)};
    const QString path = pathOf(QStringLiteral("gap.gif"));
    ASSERT_TRUE(encode(ZGFrameSourceOf(frames), path).ok());
    const ZGDecodedGif gif = ZGDecodeGif(path);
    ASSERT_EQ(gif.frames.size(), 2);
    EXPECT_TRUE(near(gif.frames[0].image.pixel(8, 8), qRgb(255, 0, 0), 8));
    EXPECT_TRUE(near(gif.frames[1].image.pixel(8, 8), qRgb(0, 0, 255), 8));
}

TEST_P(ZGGifEncoderTest, FailsWithoutFramesOrWithFramesOfDifferentSizes)
{
    const struct
    {
        const char *name;
        QList<QImage> frames;
    } cases[] = {
        {"no positions", {}},
        {"no pictures", {QImage(), QImage()}},
        {"sizes differ", {ZGSolidCanvas(QSize(16, 16), Qt::red), ZGSolidCanvas(QSize(17, 16), Qt::red)}},
    };
    for (const auto &c : cases) {
        const ZGGifResult result = encode(ZGFrameSourceOf(c.frames), pathOf(QStringLiteral("none.gif")));
        EXPECT_EQ(result.status, ZGGifResult::Failed) << c.name;
        EXPECT_FALSE(result.error.isEmpty()) << c.name;
        // A failed encode must leave no partial or temporary file behind.
        EXPECT_TRUE(filesInDir().isEmpty()) << c.name;
    }
}

TEST_P(ZGGifEncoderTest, CancellingInAnyStageLeavesNothingBehind)
{
    QList<QImage> frames;
    for (int i = 0; i < 6; ++i)
        frames.append(ZGPhotoLikeCanvas(QSize(64, 48), i));
    const QString path = pathOf(QStringLiteral("cancel.gif"));
    for (const ZGGifStage stage : {ZGGifStage::Frames, ZGGifStage::Optimizing, ZGGifStage::Writing}) {
        bool asked = false;
        const ZGGifResult result = encode(ZGFrameSourceOf(frames), path, [&](ZGGifStage s, double fraction) {
            EXPECT_GE(fraction, 0.0);
            EXPECT_LE(fraction, 1.0);
            // Returning false asks the encoder to cancel. In the Frames stage this happens only
            // from the halfway report on, so some frames have already been made; in the other
            // stages it happens at the first report.
            const bool cancel = s == stage && (stage != ZGGifStage::Frames || fraction >= 0.5);
            asked = asked || cancel;
            return !cancel;
        });
        // If the chosen stage was never reported, no cancel was requested and the encode runs to
        // completion.
        if (!asked) {
            // The plain path has no optimising stage.
            EXPECT_EQ(stage, ZGGifStage::Optimizing);
            EXPECT_TRUE(result.ok());
            // The output is removed so the next stage's check of an empty folder starts clean.
            QFile::remove(path);
            continue;
        }
        EXPECT_EQ(result.status, ZGGifResult::Cancelled) << int(stage);
        EXPECT_TRUE(filesInDir().isEmpty()) << int(stage) << filesInDir().join(' ').toStdString();
    }
}

TEST_P(ZGGifEncoderTest, ReportsStagesInOrderWithGrowingFractions)
{
    QList<QImage> frames;
    for (int i = 0; i < 7; ++i)
        frames.append(ZGPhotoLikeCanvas(QSize(48, 32), i));
    QList<std::pair<ZGGifStage, double>> reports;
    ASSERT_TRUE(encode(ZGFrameSourceOf(frames), pathOf(QStringLiteral("progress.gif")), [&](ZGGifStage stage, double f) {
                    reports.append({stage, f});
                    return true;
                }).ok());
    ASSERT_FALSE(reports.isEmpty());
    for (qsizetype i = 1; i < reports.size(); ++i) {
        const auto &[stage, fraction] = reports[i];
        const auto &[previousStage, previousFraction] = reports[i - 1];
        // The check relies on the enum's values following the stage order Frames, Optimizing,
        // Writing.
        EXPECT_GE(int(stage), int(previousStage)) << "report " << i;
        if (stage == previousStage) {
            EXPECT_GE(fraction, previousFraction) << "report " << i;
        }
    }
    // lastOf returns -1 when a stage is never reported, which lets the optional Optimizing stage
    // be skipped.
    const auto lastOf = [&](ZGGifStage stage) {
        double last = -1;
        for (const auto &[s, fraction] : reports)
            last = s == stage ? fraction : last;
        return last;
    };
    EXPECT_EQ(lastOf(ZGGifStage::Frames), 1.0);
    EXPECT_EQ(lastOf(ZGGifStage::Writing), 1.0);
    if (lastOf(ZGGifStage::Optimizing) >= 0) {
        EXPECT_EQ(lastOf(ZGGifStage::Optimizing), 1.0);
    }
}

// Cancelling during writing must leave an existing file at the target path with its earlier
// contents, and must add no other file.
TEST_P(ZGGifEncoderTest, CancellingKeepsAnExistingFileUntouched)
{
    const QString path = pathOf(QStringLiteral("kept.gif"));
    QFile existing(path);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("earlier");
    existing.close();
    const QList<QImage> frames{ZGSolidCanvas(QSize(16, 16), Qt::red), ZGSolidCanvas(QSize(16, 16), Qt::blue)};
    const ZGGifResult result = encode(ZGFrameSourceOf(frames), path,
                                      [](ZGGifStage stage, double) { return stage != ZGGifStage::Writing; });
    EXPECT_EQ(result.status, ZGGifResult::Cancelled);
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), "earlier");
    EXPECT_EQ(filesInDir(), QStringList{QStringLiteral("kept.gif")});
}

TEST_P(ZGGifEncoderTest, ReportsAFolderItCannotWriteTo)
{
    QFile plainFile(pathOf(QStringLiteral("file")));
    ASSERT_TRUE(plainFile.open(QIODevice::WriteOnly));
    plainFile.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("locked")));
    QFile::setPermissions(pathOf(QStringLiteral("locked")), QFile::ReadOwner | QFile::ExeOwner);
    // The first target is in a folder that does not exist, and the second passes through a plain
    // file used as if it were a folder. A read-only folder is added as a third target below.
    QStringList paths{pathOf(QStringLiteral("missing/out.gif")), pathOf(QStringLiteral("file/out.gif"))};
    if (geteuid() != 0) // permissions do not stop the superuser
        paths.append(pathOf(QStringLiteral("locked/out.gif")));

    const QList<QImage> frames{ZGSolidCanvas(QSize(16, 16), Qt::red)};
    for (const QString &path : paths) {
        const ZGGifResult result = encode(ZGFrameSourceOf(frames), path);
        EXPECT_EQ(result.status, ZGGifResult::Failed) << path.toStdString();
        // The error text must name the path that could not be written.
        EXPECT_TRUE(result.error.contains(path)) << result.error.toStdString();
        EXPECT_FALSE(QFile::exists(path));
    }
    // Write permission is given back so that the temporary folder can delete the locked folder.
    QFile::setPermissions(pathOf(QStringLiteral("locked")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_P(ZGGifEncoderTest, KeepsPhotoLikeFramesClose)
{
    QList<QImage> frames;
    for (int i = 0; i < 4; ++i)
        frames.append(ZGPhotoLikeCanvas(QSize(160, 120), i * 10));
    const QString path = pathOf(QStringLiteral("photo.gif"));
    ASSERT_TRUE(encode(ZGFrameSourceOf(frames), path).ok());
    const ZGDecodedGif gif = ZGDecodeGif(path);
    ASSERT_EQ(gif.frames.size(), frames.size());
    for (int i = 0; i < frames.size(); ++i)
        EXPECT_GT(ZGPsnr(frames[i], gif.frames[i].image), 26.0) << "frame " << i;
}

// The lambda names each instantiation after its case, giving names such as
// Encoders/ZGGifEncoderTest.KeepsPhotoLikeFramesClose/Plain.
INSTANTIATE_TEST_SUITE_P(Encoders, ZGGifEncoderTest,
                         testing::Values(ZGEncoderCase{"Optimized", encodeOptimized},
                                         ZGEncoderCase{"Plain", encodePlain}),
                         [](const testing::TestParamInfo<ZGEncoderCase> &info) { return info.param.name; });

} // namespace
