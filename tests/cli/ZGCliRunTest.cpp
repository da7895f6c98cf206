// Whole runs of the real loopsmith-cli program.
#include "ZGCliRun.h"
#include "ZGGifTestSupport.h"
#include "ZGTestFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using CliRun = ZGCliRun;

// Runs the built tool with the given arguments through ZGRunCli, using its default program and the
// process's own environment.
CliRun runCli(const QStringList &args)
{
    return ZGRunCli(args);
}

class ZGCliRunTest : public testing::Test
{
protected:
    // Writes three photo-like JPEGs, 320, 360 and 400 pixels wide and 240 high, into a fresh
    // temporary folder, each drawn from a different seed.
    void SetUp() override
    {
        for (int i = 0; i < 3; ++i) {
            m_photos.append(m_dir.filePath(QStringLiteral("photo%1.jpg").arg(i)));
            ASSERT_TRUE(ZGPhotoLikeImage(QSize(320 + i * 40, 240), i).save(m_photos.last()));
        }
    }

    QString out() const { return m_dir.filePath("out.gif"); }

    QTemporaryDir m_dir;
    QStringList m_photos;
};

} // namespace

TEST_F(ZGCliRunTest, WritesAGifWithTheRegisteredDefaults)
{
    // With inputs 320, 360 and 400 wide, the canvas comes out 360 x 240. Each frame waits 10
    // hundredths of a second, the GIF delay unit.
    const CliRun run = runCli(QStringList{"make", "-o", out()} + m_photos);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const ZGDecodedGif gif = ZGDecodeGif(out());
    ASSERT_TRUE(gif.ok);
    EXPECT_EQ(gif.screenSize, QSize(360, 240));
    ASSERT_EQ(gif.frames.size(), 3);
    EXPECT_EQ(gif.frames[0].delay, 10);
    EXPECT_GT(gif.globalColorCount, 0) << "optimised by default: one shared palette";
    // Fit on white: 320 x 240 in 360 x 240 leaves white bars at the sides.
    EXPECT_EQ(gif.frames[0].image.pixel(2, 120), qRgb(255, 255, 255));
}

TEST_F(ZGCliRunTest, OptionsReachTheGif)
{
    ASSERT_TRUE(ZGWriteSolidImage(m_dir.filePath("red.png"), QSize(40, 30), Qt::red));
    ASSERT_TRUE(ZGWriteSolidImage(m_dir.filePath("blue.png"), QSize(40, 30), Qt::blue));
    // At 30 frames a second, 100 / 30 = 3.33 hundredths is stored as 3. --reverse puts blue first,
    // and --plain gives each frame its own palette, with no shared one.
    const CliRun run = runCli({"make", "-o", out(), "--size", "80x60", "--mode", "stretch", "--fps", "30", "--reverse",
                            "--plain", m_dir.filePath("red.png"), m_dir.filePath("blue.png")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const ZGDecodedGif gif = ZGDecodeGif(out());
    ASSERT_EQ(gif.frames.size(), 2);
    EXPECT_EQ(gif.screenSize, QSize(80, 60));
    EXPECT_EQ(gif.frames[0].delay, 3);
    EXPECT_EQ(gif.globalColorCount, 0);
    EXPECT_GT(gif.frames[0].localColorCount, 0);
    EXPECT_EQ(QColor(gif.frames[0].image.pixel(40, 30)), QColor(Qt::blue));
    EXPECT_EQ(QColor(gif.frames[1].image.pixel(40, 30)), QColor(Qt::red));
}

TEST_F(ZGCliRunTest, FailuresExitOneAndKeepTheOldOutput)
{
    // An earlier 8-byte output is written first. Each failing run below must leave it at exactly 8
    // bytes.
    QFile old(out());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous");
    old.close();
    QFile broken(m_dir.filePath("broken.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("\xff\xd8 not really a jpeg");
    broken.close();

    // notes.txt is never created, so both inputs are skipped. Exit code 1 marks a run whose
    // arguments were accepted but which then failed.
    CliRun run = runCli({"make", "-o", out(), m_dir.filePath("broken.jpg"), m_dir.filePath("notes.txt")});
    EXPECT_EQ(run.exitCode, 1);
    // The broken photo is found when it is loaded, so nothing is left to write.
    EXPECT_TRUE(run.err.contains("skipped " + m_dir.filePath("broken.jpg"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("no frames to write")) << run.err.toStdString();
    EXPECT_EQ(QFileInfo(out()).size(), 8);

    // The output folder does not exist, so writing fails with exit 1.
    run = runCli(QStringList{"make", "-o", m_dir.filePath("no/such/folder/out.gif")} + m_photos);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("could not write")) << run.err.toStdString();

    // An effect number past the list is bad usage, and leaves the old GIF too.
    run = runCli({"make", "-o", out(), "--effect", "999", m_photos.first()});
    // Exit 2 marks bad usage, as opposed to 1 for a run that failed.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(QFileInfo(out()).size(), 8);
}

namespace {

// Runs the tool through the shell, which passes names holding bytes that are not
// UTF-8 (written as \377 in printf) exactly; QProcess could only pass UTF-8.
CliRun runCliWithRawNames(const QString &dir, const QString &script)
{
    // The tool's path is passed after the script, so the script reaches it as $0. Only standard
    // error is kept; the output field is left empty.
    QProcess process;
    process.setWorkingDirectory(dir);
    process.start(QStringLiteral("/bin/sh"), {"-c", script, QStringLiteral(LOOPSMITH_CLI_PATH)});
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError()), QString()};
}

} // namespace

TEST_F(ZGCliRunTest, NamesThatAreNotUtf8AndEmptyPhotosAreReportedNotMisread)
{
    // The inputs are a zero-byte empty.jpg and a copy of the first photo named good.jpg, which is
    // the only readable one.
    QFile empty(m_dir.filePath("empty.jpg"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    ASSERT_TRUE(QFile::copy(m_photos.first(), m_dir.filePath("good.jpg")));

    // The output name is refused, and no file is written under another name.
    CliRun run = runCliWithRawNames(m_dir.path(), R"sh(exec "$0" make -o "$(printf 'out\377.gif')" good.jpg)sh");
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("not UTF-8")) << run.err.toStdString();
    const QStringList gifs = QDir(m_dir.path()).entryList({"*.gif"}, QDir::Files);
    EXPECT_TRUE(gifs.isEmpty()) << gifs.join(' ').toStdString();

    // Each skipped input gets its own line; the readable one is written.
    run = runCliWithRawNames(m_dir.path(), R"sh(cp good.jpg "$(printf 'in\377.jpg')" &&
        exec "$0" make -o out.gif "$(printf 'in\377.jpg')" empty.jpg good.jpg)sh");
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Only the lines that mention skipped are counted, and they come in input order: the non-UTF-8
    // name first, then the empty file.
    const QStringList skipped = run.err.split('\n').filter("skipped");
    ASSERT_EQ(skipped.size(), 2) << run.err.toStdString();
    EXPECT_TRUE(skipped[0].contains("not UTF-8")) << skipped[0].toStdString();
    EXPECT_TRUE(skipped[1].contains("empty.jpg")) << skipped[1].toStdString();
    EXPECT_EQ(ZGDecodeGif(out()).frames.size(), 1);
}

// A picture past the largest one decoded is not called unreadable: the user is told
// it is too large, how large it is and what the limit is.
TEST_F(ZGCliRunTest, APictureTooLargeIsSkippedWithItsSizeAndTheLimit)
{
    const QString huge = m_dir.filePath("huge.png");
    // Only a PNG header claiming 20000 x 20000 pixels, 400 megapixels, is written. That exceeds
    // the 134-megapixel limit named in the message, and the run still succeeds with the one
    // readable photo.
    ASSERT_TRUE(ZGWritePngHeader(huge, QSize(20000, 20000)));
    const CliRun run = runCli({"make", "-o", out(), huge, m_photos.first()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList skipped = run.err.split('\n').filter("skipped");
    ASSERT_EQ(skipped.size(), 1) << run.err.toStdString();
    EXPECT_TRUE(skipped[0].contains(huge + ": too large, 20000 x 20000 pixels (pictures of up to 134 megapixels"))
        << skipped[0].toStdString();
    EXPECT_EQ(ZGDecodeGif(out()).frames.size(), 1);
}

TEST_F(ZGCliRunTest, AFullDiskExitsOneAndKeepsTheOldOutput)
{
    QFile old(out());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous");
    old.close();
    // The shell's file-size limit (in blocks of 1024 bytes) stands for a full disk.
    const QString script = QStringLiteral(R"sh(ulimit -f 1 && exec "$0" make -o out.gif %1)sh").arg(m_photos.join(' '));
    const CliRun run = runCliWithRawNames(m_dir.path(), script);
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("could not write")) << run.err.toStdString();
    EXPECT_EQ(QFileInfo(out()).size(), 8);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(),
              m_photos.size() + 1);
}

TEST_F(ZGCliRunTest, BadUsageExitsTwoAndEffectsAreListed)
{
    // A size that is not WxH, an unknown command and an empty argument list all exit 2.
    EXPECT_EQ(runCli({"make", "--size", "huge", "-o", out(), m_photos.first()}).exitCode, 2);
    EXPECT_EQ(runCli({"bogus"}).exitCode, 2);
    EXPECT_EQ(runCli({}).exitCode, 2);

    QProcess process;
    process.start(QStringLiteral(LOOPSMITH_CLI_PATH), {"effects"});
    ASSERT_TRUE(process.waitForFinished(60000));
    // The effects command prints its list one effect per line, at least 12 lines. The first line
    // begins with the number 0 and a tab.
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 12);
    EXPECT_TRUE(lines.first().startsWith("0\t"));
}

namespace {

// The bounding box of pixels that differ from the background colour.
QRect inkBounds(const QImage &image, QRgb background)
{
    // A pixel counts as ink when its red, green and blue differences from the background add up to
    // more than 60. QRect's union grows the box, and an image with no ink gives an empty
    // rectangle.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background))
                    + std::abs(qBlue(p) - qBlue(background)) > 60)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace

TEST_F(ZGCliRunTest, ATextIsFittedAndCentredAndShowsInItsRange)
{
    QStringList frames;
    // Four 64 x 48 frames of one colour, so any pixel far from that colour must come from the
    // text.
    for (int i = 0; i < 4; ++i) {
        frames.append(m_dir.filePath(QStringLiteral("grey%1.png").arg(i)));
        ASSERT_TRUE(ZGWriteSolidImage(frames.last(), QSize(64, 48), QColor(0, 90, 160)));
    }
    const QRgb background = qRgb(0, 90, 160);
    CliRun run = runCli(QStringList{"make", "-o", out(), "--size", "320x240", "--plain", "--text", "Hello"} + frames);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // What a viewer shows: plain frames may store only what changed.
    QList<QImage> shown = ZGShownFrames(ZGDecodeGif(out()));
    ASSERT_EQ(shown.size(), 4);
    const QRect ink = inkBounds(shown[0], background);
    // The text is centred on the 320 x 240 canvas at (160, 120) and scaled to about 80% of its
    // width: 256 pixels, give or take 32.
    EXPECT_NEAR(ink.center().x(), 160, 6);
    EXPECT_NEAR(ink.center().y(), 120, 12);
    EXPECT_NEAR(ink.width(), 0.8 * 320, 0.1 * 320);

    for (const bool reverse : {false, true}) {
        // The range counts input frames from 1, so 2-3 are the second and third frames, at
        // positions 1 and 2 counting from 0. Reversed, the order 4, 3, 2, 1 puts frame 3 at
        // position 1 and frame 2 at position 2, so the text follows its frames.
        QStringList args{"make", "-o", out(), "--size", "320x240", "--plain", "--text", "Hi", "--text-range", "2-3"};
        if (reverse)
            args << "--reverse";
        run = runCli(args + frames);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        shown = ZGShownFrames(ZGDecodeGif(out()));
        ASSERT_EQ(shown.size(), 4);
        // Frames 2 and 3 sit at output positions 1 and 2 in either order.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(!inkBounds(shown[i], background).isEmpty(), i == 1 || i == 2)
                << "position " << i << (reverse ? " reversed" : "");
    }
}

TEST_F(ZGCliRunTest, AnUnreadableStickerIsSkippedWithAWarning)
{
    // The sticker file does not exist. The run still exits 0 and warns instead of failing.
    const CliRun run = runCli({"make", "-o", out(), "--sticker", m_dir.filePath("nothing.png"), m_photos.first()});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains("skipped sticker")) << run.err.toStdString();
}

TEST_F(ZGCliRunTest, AMaximumSizeIsMetOrNothingIsWritten)
{
    // With --lossy 10 and --max-size 40KB, the result must be at most 40,000 bytes and still
    // decode. The message reports the limit in KB.
    CliRun run = runCli(QStringList{"make", "-o", out(), "--plain", "--lossy", "10", "--max-size", "40KB"} + m_photos);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_LE(QFileInfo(out()).size(), 40'000);
    EXPECT_TRUE(run.err.contains("of at most 40 KB")) << run.err.toStdString();
    EXPECT_TRUE(ZGDecodeGif(out()).ok);

    const qint64 before = QFileInfo(out()).size();
    // No GIF of these photos is made within 200 bytes, so the run exits 1 and the earlier output
    // keeps its size.
    run = runCli(QStringList{"make", "-o", out(), "--max-size", "200B"} + m_photos);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("nothing written")) << run.err.toStdString();
    EXPECT_EQ(QFileInfo(out()).size(), before);
}
