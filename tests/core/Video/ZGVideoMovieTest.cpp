/*
 * Checks how movies are opened and turned into pictures: ZGLoadVideoAsset and
 * ZGAssetImageGenerator for size, duration, rotation, colour and exact frames at given times, and
 * ZGExtractVideoFrames for handing frames to callbacks, cancelling, and coping with broken or
 * vanishing files. Every test writes its movies with ZGWriteTestMovie and reads back a picture's
 * frame number with ZGTestMovieFrameOf, so most checks compare frame indices rather than pixels.
 * Read-only tests share one suite-wide movie in a temporary directory. Tests that need other
 * movies write them into the same directory through path(), so those files are removed with it at
 * suite end. The rotation and bad-input cases are parameterised fixtures derived from the shared
 * one.
 */
#include "Model/ZGDataManager.h"
#include "Platform/ZGPreferences.h"
#include "Platform/ZGUserDefaults.h"
#include "Video/ZGAssetImageGenerator.h"
#include "Video/ZGVideoExtraction.h"
#include "Video/ZGVideoTimeLists.h"
#include "Platform/ZGStrings.h"
#include "ZGTestFixtures.h"
#include "ZGTestMovies.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Frame count of the shared movie; at 30 frames per second it lasts about 1.33 s, which
// AssetTellsDurationSizeAndSound checks within 0.05 s.
constexpr int kFrames = 40;

// One movie shared by the tests that only read it: 40 frames at 30 per second,
// a key frame every 12, with B-frames and sound.
class ZGVideoMovieTest : public testing::Test
{
protected:
    // Runs once before the first test of the suite, so the read-only tests do not each encode the
    // movie again; the directory is allocated on the heap so that it lives as long as the suite,
    // not as long as one test object.
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        ZGTestMovie movie;
        movie.frames = kFrames;
        movie.withAudio = true;
        s_movie = s_dir->filePath(QStringLiteral("clip.mov"));
        ASSERT_TRUE(ZGWriteTestMovie(s_movie, movie));
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir removes the directory and every movie in it, both the shared
        // one and those the tests wrote through path().
        delete s_dir;
        s_dir = nullptr;
    }
    // Resolves a file name inside the shared directory; it needs SetUpTestSuite to have run,
    // because s_dir is null before that.
    static QString path(const QString &name) { return s_dir->filePath(name); }

    static QTemporaryDir *s_dir;
    static QString s_movie;
};

QTemporaryDir *ZGVideoMovieTest::s_dir = nullptr;
QString ZGVideoMovieTest::s_movie;

TEST_F(ZGVideoMovieTest, AssetTellsDurationSizeAndSound)
{
    QString error;
    const auto asset = ZGLoadVideoAsset(s_movie, &error);
    ASSERT_TRUE(asset) << error.toStdString();
    EXPECT_EQ(asset->naturalSize, QSize(160, 120));
    EXPECT_EQ(asset->displaySize(), QSize(160, 120));
    EXPECT_EQ(asset->quarterTurns, 0);
    EXPECT_TRUE(asset->hasAudio);
    EXPECT_NEAR(asset->duration.seconds(), kFrames / 30.0, 0.05);
    EXPECT_NEAR(asset->frameRate, 30.0, 0.01);
}

// Increasing times decode forward in one pass, and every picture is the frame on
// screen at its time: the same picture a second, plain decode shows.
TEST_F(ZGVideoMovieTest, ExactFramesInOnePassMatchASecondDecode)
{
    // A plain front-to-back decode with nextFrame gives a reference picture for every frame; the
    // loop ends when nextFrame yields nothing, which must happen after exactly kFrames frames.
    auto sequential = ZGAssetImageGenerator::create(s_movie);
    ASSERT_TRUE(sequential);
    QList<ZGVideoFrame> decoded;
    while (auto frame = sequential->nextFrame())
        decoded.append(*frame);
    ASSERT_EQ(decoded.size(), kFrames);

    // A second generator, so that the seek count checked below covers only the timed requests and
    // not the reference decode.
    auto generator = ZGAssetImageGenerator::create(s_movie);
    const qint32 scale = generator->asset().duration.scale;
    // k runs 0, 3, ..., 39, which gives fourteen increasing times, so the generator can keep
    // decoding forward from one to the next.
    for (int k = 0; k < kFrames; k += 3) {
        // A time inside frame k, not on its start.
        const ZGMediaTime time = ZGMediaTime::fromSeconds((k + 0.6) / 30.0, scale);
        // For k = 3 the time is 3.6/30 s, about 0.12 s, which lies within frame 3's span from 0.1
        // s to about 0.133 s.
        const QImage picture = generator->copyImageAtTime(time);
        ASSERT_EQ(ZGTestMovieFrameOf(picture, kFrames), k) << "time " << time.seconds();
        EXPECT_EQ(picture, decoded.at(k).picture) << "frame " << k;
    }
    // Never back; at most one jump to each later key frame (frames 12, 24 and 36).
    EXPECT_LE(generator->seekCount(), 3);

    // Going back seeks; times past the end show the last frame.
    EXPECT_EQ(ZGTestMovieFrameOf(generator->copyImageAtTime(ZGMediaTime::fromSeconds(5.2 / 30, scale)), kFrames),
              5);
    EXPECT_GE(generator->seekCount(), 1);
    // The full duration lies at the end of the last frame, past that frame's start, so the picture
    // must be frame 39.
    EXPECT_EQ(ZGTestMovieFrameOf(generator->copyImageAtTime(generator->asset().duration), kFrames), kFrames - 1);
}

TEST_F(ZGVideoMovieTest, FarTimesSeekInsteadOfDecodingEverything)
{
    // With a key frame every 15 frames, frame 100 lies after the key frame at 90 and frame 149
    // after the one at 135.
    ZGTestMovie movie;
    movie.frames = 150;
    movie.keyFrameInterval = 15;
    const QString longer = path(QStringLiteral("longer.mp4"));
    ASSERT_TRUE(ZGWriteTestMovie(longer, movie));
    auto generator = ZGAssetImageGenerator::create(longer);
    ASSERT_TRUE(generator);
    const qint32 scale = generator->asset().duration.scale;
    // Times 2 and 4 are reached by decoding forward from the start; the jump from 4 to 100 is the
    // expected seek.
    for (int k : {2, 4, 100, 101, 149}) {
        const QImage picture = generator->copyImageAtTime(ZGMediaTime::fromSeconds((k + 0.5) / 30.0, scale));
        EXPECT_EQ(ZGTestMovieFrameOf(picture, movie.frames), k);
    }
    // One seek to reach frame 100; frames 101 and 149 lie within reach of forward decoding
    // or one more key frame each.
    EXPECT_GE(generator->seekCount(), 1);
    EXPECT_LE(generator->seekCount(), 2);
}

TEST_F(ZGVideoMovieTest, VariableFrameRateShowsTheFrameOnScreen)
{
    ZGTestMovie movie;
    movie.frames = 6;
    // Frame starts in milliseconds, with uneven gaps of 40, 160, 10, 390 and 400 ms.
    movie.frameTimesMs = {0, 40, 200, 210, 600, 1000};
    const QString vfr = path(QStringLiteral("vfr.mkv"));
    ASSERT_TRUE(ZGWriteTestMovie(vfr, movie));
    auto generator = ZGAssetImageGenerator::create(vfr);
    ASSERT_TRUE(generator);
    const struct
    {
        double seconds;
        int frame;
    } expected[] = {{0.0, 0}, {0.039, 0}, {0.1, 1}, {0.205, 2}, {0.5, 3}, {0.6, 4}, {0.9, 4}, {1.5, 5}};
    for (const auto &e : expected) {
        // A scale of 1000 makes each time a whole number of milliseconds, matching the frame
        // starts given to the writer.
        const QImage picture = generator->copyImageAtTime(ZGMediaTime::fromSeconds(e.seconds, 1000));
        EXPECT_EQ(ZGTestMovieFrameOf(picture, movie.frames), e.frame) << e.seconds << " s";
    }
}

// One rotation case. The name serves as both file name and test name. Degrees, when present, is
// the rotation written into the movie, and zeroMatrix writes an all-zero matrix instead.
// quarterTurns and displaySize are what the asset must report.
struct RotationCase
{
    const char *name;
    std::optional<double> degrees;
    bool zeroMatrix;
    int quarterTurns;
    QSize displaySize;
};

class ZGVideoRotationTest : public ZGVideoMovieTest, public testing::WithParamInterface<RotationCase>
{
};

TEST_P(ZGVideoRotationTest, PicturesComeUpright)
{
    const RotationCase &c = GetParam();
    ZGTestMovie movie;
    // At 192 by 108 a turn shows in the size: an odd number of turns swaps it to 108 by 192.
    movie.size = QSize(192, 108);
    movie.frames = 3;
    movie.rotationDegrees = c.degrees;
    movie.zeroMatrix = c.zeroMatrix;
    const QString file = path(QString::fromLatin1(c.name) + QStringLiteral(".mp4"));
    ASSERT_TRUE(ZGWriteTestMovie(file, movie));
    QString error;
    auto generator = ZGAssetImageGenerator::create(file, &error);
    ASSERT_TRUE(generator) << error.toStdString();
    EXPECT_EQ(generator->asset().naturalSize, QSize(192, 108));
    EXPECT_EQ(generator->asset().quarterTurns, c.quarterTurns);
    EXPECT_EQ(generator->asset().displaySize(), c.displaySize);
    // Time zero in the asset's own scale asks for frame 0, the frame whose bar position is known.
    const QImage picture = generator->copyImageAtTime({0, generator->asset().duration.scale});
    EXPECT_EQ(picture.size(), c.displaySize);
    // The white bar of frame 0 sits on the picture's top edge at the left; each turn moves it.
    const QPoint bar = c.quarterTurns == 0   ? QPoint(3, 3)
                       : c.quarterTurns == 1 ? QPoint(c.displaySize.width() - 4, 3)
                       : c.quarterTurns == 2 ? QPoint(c.displaySize.width() - 4, c.displaySize.height() - 4)
                                             : QPoint(3, c.displaySize.height() - 4);
    // A grey level above 230 out of 255 accepts only near-white pixels, so the bar must really be
    // at that point after turning.
    EXPECT_GT(qGray(picture.pixel(bar)), 230) << "bar expected at " << bar.x() << "," << bar.y();
}

INSTANTIATE_TEST_SUITE_P(
    Matrices, ZGVideoRotationTest,
    testing::Values(RotationCase{"none", std::nullopt, false, 0, QSize(192, 108)},
                    // A portrait phone movie: the matrix turns it a quarter clockwise.
                    RotationCase{"quarter", 90.0, false, 1, QSize(108, 192)},
                    RotationCase{"half", 180.0, false, 2, QSize(192, 108)},
                    RotationCase{"threeQuarters", -90.0, false, 3, QSize(108, 192)},
                    // An all-zero matrix has no angle: no turn.
                    RotationCase{"zero", std::nullopt, true, 0, QSize(192, 108)}),
    [](const testing::TestParamInfo<RotationCase> &info) { return std::string(info.param.name); });

// Pictures are premultiplied and opaque in every pixel, scaled or not.
bool isOpaque(const QImage &picture)
{
    // The format is checked first because the loop below reads each row as 32-bit QRgb values.
    if (picture.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    for (int y = 0; y < picture.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        // A single pixel with alpha below 255 anywhere fails the picture; in premultiplied form,
        // full alpha also means the colour values are stored unscaled.
        if (!std::all_of(row, row + picture.width(), [](QRgb pixel) { return qAlpha(pixel) == 255; }))
            return false;
    }
    return true;
}

TEST_F(ZGVideoMovieTest, LargePicturesFitIntoTwoThousand)
{
    ZGTestMovie movie;
    movie.size = QSize(2400, 600);
    movie.frames = 2;
    const QString wide = path(QStringLiteral("wide.mp4"));
    ASSERT_TRUE(ZGWriteTestMovie(wide, movie));
    auto generator = ZGAssetImageGenerator::create(wide);
    ASSERT_TRUE(generator);
    const QImage picture = generator->copyImageAtTime({0, generator->asset().duration.scale});
    // At 2400 by 600 the long side exceeds 2000, and scaling by 2000/2400 keeps the aspect, so the
    // height is 600 × 5/6 = 500.
    EXPECT_EQ(picture.size(), QSize(2000, 500));
    EXPECT_TRUE(isOpaque(picture));
}

// Colours come out as they went in, whichever matrix and range the stream declares.
TEST_F(ZGVideoMovieTest, ColoursFollowTheStreamsMatrixAndRange)
{
    // Two movies, the default stream (named limited 709 in its file name) and one declaring
    // full-range 601; the same expected colours must come out of both, so decoding has to follow
    // what each stream declares.
    for (const bool fullRange601 : {false, true}) {
        ZGTestMovie movie;
        movie.frames = 4;
        movie.fullRange601 = fullRange601;
        const QString file = path(fullRange601 ? QStringLiteral("full601.mkv") : QStringLiteral("limited709.mkv"));
        ASSERT_TRUE(ZGWriteTestMovie(file, movie));
        auto generator = ZGAssetImageGenerator::create(file);
        ASSERT_TRUE(generator);
        for (int k = 0; k < movie.frames; ++k) {
            // nextFrame is called once per loop pass, so the picture here is the k-th decoded
            // frame.
            const auto frame = generator->nextFrame();
            ASSERT_TRUE(frame);
            EXPECT_TRUE(isOpaque(frame->picture)) << k;
            // One pixel of each frame is compared with ZGTestMovieColour(k), allowing a difference
            // of 4 per channel.
            const QColor seen = frame->picture.pixelColor(80, 90);
            const QColor want = ZGTestMovieColour(k);
            EXPECT_NEAR(seen.red(), want.red(), 4) << (fullRange601 ? "full 601 " : "limited 709 ") << k;
            EXPECT_NEAR(seen.green(), want.green(), 4) << k;
            EXPECT_NEAR(seen.blue(), want.blue(), 4) << k;
        }
    }
}

TEST_F(ZGVideoMovieTest, ExtractionAddsFramesInOrderAndStopsWhenCancelled)
{
    auto generator = ZGAssetImageGenerator::create(s_movie);
    const ZGMediaTime duration = generator->asset().duration;
    // Ten evenly counted times from the start through the duration of the shared movie; the clip
    // start passed below is time zero.
    const QList<ZGMediaTime> times = ZGTimesOfCount(0, duration.seconds(), duration, 10);
    ASSERT_EQ(times.size(), 10);

    QList<std::shared_ptr<ZGImageBrowserItem>> added;
    QList<int> progress;
    ZGVideoExtractionCallbacks callbacks;
    // Cancelling once three items are in means cancelled is checked between frames, so no fourth
    // frame is added.
    callbacks.cancelled = [&] { return added.size() >= 3; };
    callbacks.add = [&](std::shared_ptr<ZGImageBrowserItem> item) {
        added.append(item);
        return true;
    };
    // Progress arrives as a percentage of the ten times, 10 per added frame, so three frames give
    // 10, 20 and 30 and no more.
    callbacks.progress = [&](int percent) { progress.append(percent); };
    const ZGVideoExtractionResult result = ZGExtractVideoFrames(s_movie, times, {0, duration.scale}, callbacks);
    EXPECT_TRUE(result.opened);
    ASSERT_EQ(result.added, 3);
    ASSERT_EQ(added.size(), 3);
    EXPECT_EQ(progress, (QList<int>{10, 20, 30}));
    for (int i = 0; i < 3; ++i) {
        // Each item is named after the movie path followed by clip_0 and the item's index, so the
        // names are clip_00, clip_01 and clip_02.
        EXPECT_EQ(added.at(i)->path(), s_movie + QStringLiteral("/clip_0") + QString::number(i));
        const int frame = ZGTestMovieFrameOf(added.at(i)->cgimage(), kFrames);
        // The frame expected is the one on screen at time i at 30 frames per second; the added
        // 1e-9 keeps a product such as 2.9999999 from truncating to one frame too few.
        EXPECT_EQ(frame, int(times.at(i).seconds() * 30 + 1e-9)) << i;
    }
}

// The movie is cut short and then goes away while its frames are taken out, and
// later while the project needs their pictures again.
TEST_F(ZGVideoMovieTest, AMovieThatGoesAwayDuringExtractionEndsItAndItsFramesAreMarkedMissing)
{
    // A private copy, because this test cuts and removes the file and the shared movie must stay
    // intact for the other tests.
    const QString movie = path(QStringLiteral("unplugged.mov"));
    ASSERT_TRUE(QFile::copy(s_movie, movie));
    auto generator = ZGAssetImageGenerator::create(movie);
    ASSERT_TRUE(generator);
    const ZGMediaTime duration = generator->asset().duration;
    // The generator here only supplies the duration and is dropped before extraction begins.
    generator.reset();
    const QList<ZGMediaTime> times = ZGTimesOfCount(0, duration.seconds(), duration, 10);

    QList<std::shared_ptr<ZGImageBrowserItem>> added;
    ZGVideoExtractionCallbacks callbacks;
    callbacks.cancelled = [] { return false; };
    callbacks.add = [&](std::shared_ptr<ZGImageBrowserItem> item) {
        added.append(item);
        // After the third frame the file is cut to a third of its size and then deleted, in the
        // middle of extraction.
        if (added.size() == 3) {
            QFile file(movie);
            EXPECT_TRUE(file.resize(file.size() / 3));
            EXPECT_TRUE(file.remove());
        }
        return true;
    };
    callbacks.progress = [](int) {};
    const ZGVideoExtractionResult result = ZGExtractVideoFrames(movie, times, {0, duration.scale}, callbacks);
    EXPECT_TRUE(result.opened);
    // At least the three frames added before the damage count, and each of the ten times ends as
    // either added or skipped.
    EXPECT_GE(result.added, 3);
    EXPECT_EQ(result.added + result.skipped, times.size());

    QTemporaryDir dir;
    ZGUserDefaults store(dir.filePath("prefs.ini"));
    ZGRegisterDefaults(&store);
    ZGDataManager project(&store);
    for (const auto &item : added)
        project.addItem(item);
    // A one-byte limit is smaller than any picture, so no extracted picture can stay cached, and
    // each must be read again from the vanished movie.
    project.setPictureCacheLimit(1); // the pictures taken are no longer at hand
    // Every item except the last must give a null picture; the last is left out of this check.
    for (qint64 i = 0; i < project.photoCount() - 1; ++i)
        EXPECT_TRUE(project.cacheAtIndex(i).isNull()) << i;
    // At least as many frames as the null pictures checked above must be counted as missing.
    EXPECT_GE(project.missingFrameCount(), project.photoCount() - 1);
}

// One bad-input case: make creates the file at the given path and reports whether it could.
struct BadMovieCase
{
    const char *name;
    std::function<bool(const QString &path)> make;
    // The reason given, where one is certain.
    const char *reason = nullptr;
};

class ZGBadMovieTest : public ZGVideoMovieTest, public testing::WithParamInterface<BadMovieCase>
{
};

// Files that are no usable movie give a reason at once: no crash, no hang, no frames.
TEST_P(ZGBadMovieTest, RefusedWithAReason)
{
    // Every case writes to a .mp4 name whatever its real content, so the extension says nothing
    // true about the file.
    const QString file = path(QString::fromLatin1(GetParam().name) + QStringLiteral(".mp4"));
    ASSERT_TRUE(GetParam().make(file));
    QString error;
    // Refusal shows as an empty generator plus a non-empty error; where the case names a reason,
    // the message must equal the localized string for that key.
    EXPECT_FALSE(ZGAssetImageGenerator::create(file, &error));
    EXPECT_FALSE(error.isEmpty());
    if (GetParam().reason) {
        EXPECT_EQ(error, ZGLocalizedString(GetParam().reason));
    }
    QList<std::shared_ptr<ZGImageBrowserItem>> added;
    ZGVideoExtractionCallbacks callbacks;
    callbacks.add = [&](std::shared_ptr<ZGImageBrowserItem> item) {
        added.append(item);
        return true;
    };
    // Extracting one time at zero, in scale 600, must report the file as not opened and never call
    // add.
    const ZGVideoExtractionResult result = ZGExtractVideoFrames(file, {{0, 600}}, {0, 600}, callbacks);
    EXPECT_FALSE(result.opened);
    EXPECT_TRUE(added.isEmpty());
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the file opened and every byte was written; an empty array writes zero bytes
    // and so also succeeds, which the empty case relies on.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray movieBytes(const ZGTestMovie &movie, const QString &scratch)
{
    // Writes the movie to a scratch file and reads it back; an empty result means either step
    // failed, and callers check for that before cutting the bytes.
    if (!ZGWriteTestMovie(scratch, movie))
        return {};
    QFile file(scratch);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

INSTANTIATE_TEST_SUITE_P(
    BadInput, ZGBadMovieTest,
    testing::Values(
        BadMovieCase{"folder", [](const QString &p) { return QDir().mkpath(p); }},
        BadMovieCase{"empty", [](const QString &p) { return writeBytes(p, {}); }},
        BadMovieCase{"text", [](const QString &p) { return writeBytes(p, QByteArray("not a movie at all\n").repeated(50)); }},
        BadMovieCase{"png", [](const QString &p) { return ZGWriteSolidImage(p + QStringLiteral(".png"), QSize(40, 30), Qt::red)
                                                          && QFile::rename(p + QStringLiteral(".png"), p); }},
        BadMovieCase{"audioOnly", [](const QString &p) {
                         // Written under its own extension and then renamed onto the case path, as
                         // the png and unknown-codec cases also do.
                         return ZGWriteTestAudioOnly(p + QStringLiteral(".mov")) && QFile::rename(p + QStringLiteral(".mov"), p);
                     }},
        BadMovieCase{"unknownCodec", [](const QString &p) {
                         return ZGWriteUnknownCodecMovie(p + QStringLiteral(".mkv")) && QFile::rename(p + QStringLiteral(".mkv"), p);
                     }, "VideoCodecUnsupported"},
        BadMovieCase{"zeroDuration", [](const QString &p) {
                         ZGTestMovie empty;
                         // A movie written with no frames at all.
                         empty.frames = 0;
                         return ZGWriteTestMovie(p, empty);
                     }},
        // The index sits at the end of the file and is cut off.
        BadMovieCase{"truncated", [](const QString &p) {
                         // ZGTestMovie{} uses the writer's defaults; only the first half of its
                         // bytes is kept.
                         const QByteArray whole = movieBytes(ZGTestMovie{}, p + QStringLiteral(".whole.mp4"));
                         return !whole.isEmpty() && writeBytes(p, whole.left(whole.size() / 2));
                     }}),
    [](const testing::TestParamInfo<BadMovieCase> &info) { return std::string(info.param.name); });

// A movie whose stream breaks off halfway still gives a picture for every time: the
// last frame that could be read.
TEST_F(ZGVideoMovieTest, StreamDyingHalfwayGivesTheLastFrameThatCouldBeRead)
{
    ZGTestMovie movie;
    movie.frames = 60;
    const QByteArray whole = movieBytes(movie, path(QStringLiteral("whole.mkv")));
    ASSERT_FALSE(whole.isEmpty());
    const QString cut = path(QStringLiteral("dying.mkv"));
    // A 60-frame movie cut to its first 55 percent of bytes.
    ASSERT_TRUE(writeBytes(cut, whole.left(whole.size() * 55 / 100)));
    auto generator = ZGAssetImageGenerator::create(cut);
    // If the cut file cannot be opened at all there is nothing left to test, so the test is
    // skipped rather than failed.
    if (!generator)
        GTEST_SKIP() << "the container was refused as a whole";
    const ZGMediaTime duration = generator->asset().duration;
    QList<std::shared_ptr<ZGImageBrowserItem>> added;
    ZGVideoExtractionCallbacks callbacks;
    callbacks.add = [&](std::shared_ptr<ZGImageBrowserItem> item) {
        added.append(item);
        return true;
    };
    const QList<ZGMediaTime> times = ZGTimesOfCount(0, duration.seconds(), duration, 6);
    const ZGVideoExtractionResult result = ZGExtractVideoFrames(cut, times, {0, duration.scale}, callbacks);
    EXPECT_TRUE(result.opened);
    // Each of the six times is accounted for as added or skipped.
    EXPECT_EQ(result.added + result.skipped, 6);
    ASSERT_FALSE(added.isEmpty());
    int previous = -1;
    // Frame numbers never go back across the added items: a time past the break repeats the last
    // readable frame, not an earlier one.
    for (const auto &item : added) {
        const int frame = ZGTestMovieFrameOf(item->cgimage(), movie.frames);
        EXPECT_GE(frame, previous);
        previous = frame;
    }
}

// A movie of a single frame opens and gives that frame for every time in it.
TEST_F(ZGVideoMovieTest, AOneFrameMovieGivesItsFrameEverywhere)
{
    ZGTestMovie movie;
    movie.frames = 1;
    const QString file = path(QStringLiteral("one.mp4"));
    ASSERT_TRUE(ZGWriteTestMovie(file, movie));
    auto generator = ZGAssetImageGenerator::create(file);
    ASSERT_TRUE(generator);
    const ZGMediaTime duration = generator->asset().duration;
    // A single frame must still give a positive duration, or the middle and end times below would
    // all be zero.
    EXPECT_GT(duration.value, 0);
    QList<std::shared_ptr<ZGImageBrowserItem>> added;
    ZGVideoExtractionCallbacks callbacks;
    callbacks.add = [&](std::shared_ptr<ZGImageBrowserItem> item) {
        added.append(item);
        return true;
    };
    // Start, middle and exact end of the movie; a time equal to the duration must still find the
    // one frame.
    const QList<ZGMediaTime> times = {{0, duration.scale}, {duration.value / 2, duration.scale}, duration};
    const ZGVideoExtractionResult result = ZGExtractVideoFrames(file, times, {0, duration.scale}, callbacks);
    EXPECT_EQ(result.added, 3);
    for (const auto &item : added)
        EXPECT_EQ(ZGTestMovieFrameOf(item->cgimage(), 1), 0);
}

// A movie that opens but whose stream breaks off before its first whole frame gives
// no picture at any time: each time is looked for back to the clip start only, then
// skipped, and nothing is added.
TEST_F(ZGVideoMovieTest, AMovieWithoutAWholeFrameSkipsEveryTime)
{
    ZGTestMovie movie;
    movie.frames = 30;
    movie.textured = true;
    const QByteArray whole = movieBytes(movie, path(QStringLiteral("whole.mkv")));
    ASSERT_FALSE(whole.isEmpty());
    // The header, and the first frame cut short.
    const QString cut = path(QStringLiteral("headless.mkv"));
    // Position of the first occurrence of this byte pattern; the cut file keeps everything before
    // it and 64 bytes after it.
    const qsizetype firstCluster = whole.indexOf(QByteArray::fromHex("1F43B675"));
    ASSERT_GT(firstCluster, 0);
    ASSERT_TRUE(writeBytes(cut, whole.left(firstCluster + 64)));
    auto generator = ZGAssetImageGenerator::create(cut);
    if (!generator)
        GTEST_SKIP() << "the container was refused as a whole";
    const ZGMediaTime duration = generator->asset().duration;
    // Four times from 0.5 s to the end, with the clip start also at 0.5 s, so the search for a
    // picture may not reach back before 0.5 s.
    const QList<ZGMediaTime> times = ZGTimesOfCount(0.5, duration.seconds(), duration, 4);
    int added = 0;
    ZGVideoExtractionCallbacks callbacks;
    // The callback would always return true; the count proves it is never called.
    callbacks.add = [&](std::shared_ptr<ZGImageBrowserItem>) { return ++added > 0; };
    const ZGVideoExtractionResult result =
        ZGExtractVideoFrames(cut, times, ZGMediaTime::fromSeconds(0.5, duration.scale), callbacks);
    EXPECT_TRUE(result.opened);
    EXPECT_EQ(result.added, 0);
    EXPECT_EQ(result.skipped, 4);
    EXPECT_EQ(added, 0);
}

TEST(ZGVideoEncoders, Mpeg4IsAlwaysThere)
{
    // The mpeg4 encoder is looked up by name and must be present.
    EXPECT_TRUE(ZGHasVideoEncoder(QStringLiteral("mpeg4")));
}

} // namespace
