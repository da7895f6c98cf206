// loopsmith-cli making GIFs from movies.
#include "ZGCliOptions.h"
#include "ZGCliRun.h"
#include "ZGGifTestSupport.h"
#include "ZGTestFixtures.h"
#include "ZGTestMovies.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A 40-frame movie at 30 per second (1.33 s), shared by the tests.
class ZGCliVideoTest : public testing::Test
{
protected:
    // Writes one 40-frame test movie for the whole suite. The folder lives until TearDownTestSuite
    // deletes it, and deleting it removes the movie and every file the tests wrote.
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        ZGTestMovie movie;
        movie.frames = 40;
        ASSERT_TRUE(ZGWriteTestMovie(s_dir->filePath(QStringLiteral("clip.mp4")), movie));
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    static QString path(const QString &name) { return s_dir->filePath(name); }
    static QString movie() { return path(QStringLiteral("clip.mp4")); }
    static QString out() { return path(QStringLiteral("out.gif")); }

    // Shared by every test through the static helpers; it is null outside the suite.
    static QTemporaryDir *s_dir;
};

QTemporaryDir *ZGCliVideoTest::s_dir = nullptr;

// The frame a GIF frame shows: the movie's frame colour in the picture's lower part.
int movieFrameOf(const QImage &gifFrame)
{
    // Reads which of the 40 movie frames a GIF frame shows, using ZGTestMovieFrameOf.
    return ZGTestMovieFrameOf(gifFrame, 40);
}

TEST_F(ZGCliVideoTest, SamplesTheClipByCountOrRateInTimeOrder)
{
    // At 30 frames a second, --count 5 over 40 frames steps by 8 (0, 8, 16, 24). --clip 0.5-1.0
    // starts at frame 15 (0.5 x 30), and --rate 10 steps by 3 (30 / 10). With no options, 0 to 39
    // in steps of 3 gives 14 frames before the end frame.
    const struct
    {
        QStringList options;
        QList<int> frames; // movie frames, the last one being the movie's end
    } cases[] = {
        {{"--count", "5"}, {0, 8, 16, 24, 39}},
        {{"--clip", "0.5-1.0", "--rate", "10"}, {15, 18, 21, 24, 27, 39}},
        // The default rate, 10 a second, over the whole movie.
        {{}, {0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33, 36, 39, 39}},
    };
    for (const auto &c : cases) {
        // --size 160x120 and --plain stay the same in every case; only the sampling options
        // change.
        const ZGCliRun r = ZGRunCli(QStringList{"make", "-o", out(), "--size", "160x120", "--plain", "--video", movie()}
                          + c.options);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const ZGDecodedGif gif = ZGDecodeGif(out());
        ASSERT_TRUE(gif.ok);
        QList<int> frames;
        // What a viewer shows: a frame equal to the one before is stored as no change.
        for (const QImage &shown : ZGShownFrames(gif))
            frames.append(movieFrameOf(shown));
        EXPECT_EQ(frames, c.frames) << c.options.join(' ').toStdString();
    }
}

TEST_F(ZGCliVideoTest, AMovieAmongTheFilesGivesItsWholeLength)
{
    const QString photo = path(QStringLiteral("photo.png"));
    ASSERT_TRUE(ZGWriteSolidImage(photo, QSize(160, 120), Qt::red));
    const ZGCliRun r = ZGRunCli({"make", "-o", out(), photo, movie()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const ZGDecodedGif gif = ZGDecodeGif(out());
    ASSERT_TRUE(gif.ok);
    // One photo plus the movie sampled at the default 10 a second, which gives the 15 frames of
    // the default case above.
    EXPECT_EQ(gif.frames.size(), 1 + 15);
}

TEST_F(ZGCliVideoTest, BadMoviesExitOneWithAMessage)
{
    // The bad inputs are a folder named like a movie, a PNG under a .mp4 name, an audio-only file,
    // a text file, a movie with an unknown codec, a movie with no frames, and a missing path.
    const QString folder = path(QStringLiteral("x.mp4"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString png = path(QStringLiteral("picture.mp4"));
    ASSERT_TRUE(ZGWriteSolidImage(path(QStringLiteral("picture.png")), QSize(20, 20), Qt::blue));
    ASSERT_TRUE(QFile::copy(path(QStringLiteral("picture.png")), png));
    const QString audio = path(QStringLiteral("sound.mov"));
    ASSERT_TRUE(ZGWriteTestAudioOnly(audio));
    const QString text = path(QStringLiteral("notes.mp4"));
    QFile notes(text);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a movie\n");
    notes.close();
    const QString unknownCodec = path(QStringLiteral("unknown.mkv"));
    ASSERT_TRUE(ZGWriteUnknownCodecMovie(unknownCodec));
    const QString empty = path(QStringLiteral("empty.mp4"));
    ZGTestMovie noFrames;
    noFrames.frames = 0;
    ASSERT_TRUE(ZGWriteTestMovie(empty, noFrames));

    // The last two cases ask for a clip starting after the 1.33 s movie ends, and pass the renamed
    // PNG as a plain file. Both must fail the same way as the others.
    const QList<QStringList> cases = {
        {"--video", folder},
        {"--video", png},
        {"--video", audio},
        {"--video", text},
        {"--video", unknownCodec},
        {"--video", empty},
        {"--video", path(QStringLiteral("missing.mp4"))},
        {"--video", movie(), "--clip", "5-6"},
        {png},
    };
    for (const QStringList &c : cases) {
        // Removing the output first lets the existence check below show that a failed run writes
        // nothing.
        QFile::remove(out());
        const ZGCliRun r = ZGRunCli(QStringList{"make", "-o", out()} + c);
        EXPECT_EQ(r.exitCode, 1) << c.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("loopsmith-cli:"))) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(out())) << c.join(' ').toStdString();
    }
}

TEST(ZGCliVideoOptions, ReadsTheMovieOptionsAndRefusesMixtures)
{
    QString error;
    const auto command = ZGParseCliArguments(
        {"make", "-o", "a.gif", "--video", "m.mov", "--clip", "1.5-3", "--count", "12"}, &error);
    ASSERT_TRUE(command) << error.toStdString();
    ASSERT_TRUE(command->make.video);
    EXPECT_EQ(command->make.video->path, QStringLiteral("m.mov"));
    EXPECT_EQ(command->make.video->clipStart, 1.5);
    EXPECT_EQ(command->make.video->clipEnd, 3.0);
    EXPECT_EQ(command->make.video->count, 12);

    // "2-" leaves clipEnd unset.
    const auto open = ZGParseCliArguments({"make", "-o", "a.gif", "--video", "m.mov", "--clip", "2-"}, &error);
    ASSERT_TRUE(open && open->make.video);
    EXPECT_FALSE(open->make.video->clipEnd);

    // These are refused: --rate together with --count, --clip without --video, a rate of 45, a
    // count of 0, and a clip that ends before it starts.
    const QList<QStringList> bad = {
        {"make", "-o", "a.gif", "--video", "m.mov", "--rate", "5", "--count", "3"},
        {"make", "-o", "a.gif", "--clip", "1-2", "x.png"},
        {"make", "-o", "a.gif", "--video", "m.mov", "--rate", "45"},
        {"make", "-o", "a.gif", "--video", "m.mov", "--count", "0"},
        {"make", "-o", "a.gif", "--video", "m.mov", "--clip", "3-2"},
    };
    for (const QStringList &args : bad)
        EXPECT_FALSE(ZGParseCliArguments(args, &error)) << args.join(' ').toStdString();
}

} // namespace
