/*
 * Drives ZGVideoPlayer through opening, seeking, stepping, playing to the end, resizing, unloading
 * and failing to open, using a 45-frame test movie. Status, pictures and rate changes are awaited
 * with waitUntil, which keeps the event loop running, so each check waits for its state rather
 * than expecting it right after the call. Frames are identified with ZGTestMovieFrameOf rather
 * than by comparing pixels.
 */
#include "Video/ZGVideoPlayer.h"
#include "ZGEventWait.h"
#include "ZGTestMovies.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ZGVideoPlayerTest : public testing::Test
{
protected:
    // Each test gets its own freshly written 45-frame movie, 1.5 s at 30 frames per second, in a
    // temporary directory that goes away with the fixture.
    void SetUp() override
    {
        ZGTestMovie movie;
        movie.frames = 45;
        m_movie = m_dir.filePath(QStringLiteral("clip.mp4"));
        ASSERT_TRUE(ZGWriteTestMovie(m_movie, movie));
    }

    QTemporaryDir m_dir;
    QString m_movie;
};

TEST_F(ZGVideoPlayerTest, OpensSeeksExactlyStepsAndPlaysToTheEnd)
{
    ZGVideoPlayer player;
    QList<double> observed;
    // The token is kept so the observer can be removed at the end, while observed is still in
    // scope.
    const int token = player.addPeriodicTimeObserver([&](double t) { observed.append(t); });
    player.setMovie(m_movie);
    ASSERT_TRUE(waitUntil([&] { return player.status() == ZGVideoPlayer::Status::ReadyToPlay; }));
    ASSERT_TRUE(waitUntil([&] { return !player.currentPicture().isNull(); }));
    EXPECT_EQ(ZGTestMovieFrameOf(player.currentPicture(), 45), 0);
    EXPECT_NEAR(player.duration(), 1.5, 0.01);

    // Playing right after opening shows the following frames.
    player.play();
    ASSERT_TRUE(waitUntil([&] { return ZGTestMovieFrameOf(player.currentPicture(), 45) >= 3; }));
    player.pause();

    // 0.51 s × 30 = 15.3 frames in, so frame 15 is on screen; the time is set at once, while the
    // picture arrives later.
    player.seekToTime(0.51);
    EXPECT_DOUBLE_EQ(player.currentTime(), 0.51);
    ASSERT_TRUE(waitUntil([&] { return ZGTestMovieFrameOf(player.currentPicture(), 45) == 15; }));
    EXPECT_FALSE(observed.isEmpty());

    // Ten frames of a 30-per-second movie are a third of a second.
    player.stepByCount(10);
    // 0.51 + 1/3 s is about 0.8433 s, which is 25.3 frames in, so frame 25 is shown.
    EXPECT_NEAR(player.currentTime(), 0.51 + 1.0 / 3, 1e-9);
    ASSERT_TRUE(waitUntil([&] { return ZGTestMovieFrameOf(player.currentPicture(), 45) == 25; }));

    QList<double> rates;
    // Connected only now, so the record holds just this play: rate 1 on start and 0 when playback
    // reaches the end.
    QObject::connect(&player, &ZGVideoPlayer::rateChanged, [&](double rate) { rates.append(rate); });
    player.play();
    EXPECT_EQ(player.rate(), 1.0);
    ASSERT_TRUE(waitUntil([&] { return player.rate() == 0; }));
    EXPECT_EQ(rates, (QList<double>{1.0, 0.0}));
    // Playing to the end stops at exactly the duration and shows the last frame, 44.
    EXPECT_DOUBLE_EQ(player.currentTime(), player.duration());
    EXPECT_EQ(ZGTestMovieFrameOf(player.currentPicture(), 45), 44);
    player.removeTimeObserver(token);
}

// Pictures are decoded at the size they are shown at; a paused player shows the same
// frame again at a new size, and playing keeps that size.
TEST_F(ZGVideoPlayerTest, PicturesFitTheSizeTheyAreShownAt)
{
    ZGVideoPlayer player;
    player.setMovie(m_movie);
    ASSERT_TRUE(waitUntil([&] { return !player.currentPicture().isNull(); }));
    EXPECT_EQ(player.currentPicture().size(), QSize(160, 120));
    player.seekToTime(0.51);
    ASSERT_TRUE(waitUntil([&] { return ZGTestMovieFrameOf(player.currentPicture(), 45) == 15; }));

    player.setMaximumPictureSize(QSize(100, 100));
    // Fitting 160 by 120 into 100 by 100 scales by 100/160 = 0.625, which gives 100 by 75.
    ASSERT_TRUE(waitUntil([&] { return player.currentPicture().size() == QSize(100, 75); }));
    EXPECT_EQ(ZGTestMovieFrameOf(player.currentPicture(), 45), 15);
    player.play();
    ASSERT_TRUE(waitUntil([&] { return ZGTestMovieFrameOf(player.currentPicture(), 45) >= 20; }));
    EXPECT_EQ(player.currentPicture().size(), QSize(100, 75));
}

TEST_F(ZGVideoPlayerTest, UnloadingLetsGoOfTheMovieAndAnotherOpens)
{
    ZGVideoPlayer player;
    player.setMovie(m_movie);
    ASSERT_TRUE(waitUntil([&] { return !player.currentPicture().isNull(); }));
    player.play();
    player.unload();
    EXPECT_EQ(player.status(), ZGVideoPlayer::Status::Unknown);
    EXPECT_EQ(player.rate(), 0.0);
    EXPECT_TRUE(player.currentPicture().isNull());
    // After unloading, play must not start anything: the rate stays 0.
    player.play();
    EXPECT_EQ(player.rate(), 0.0);
    // A condition that never holds just runs the event loop for 200 ms, giving any late picture
    // time to arrive.
    waitUntil([] { return false; }, 200);
    EXPECT_TRUE(player.currentPicture().isNull()) << "nothing arrives after unloading";

    player.setMovie(m_movie);
    ASSERT_TRUE(waitUntil([&] { return player.status() == ZGVideoPlayer::Status::ReadyToPlay; }));
    ASSERT_TRUE(waitUntil([&] { return !player.currentPicture().isNull(); }));
}

TEST_F(ZGVideoPlayerTest, AMovieThatCannotBeOpenedFailsWithAReason)
{
    ZGVideoPlayer player;
    // A file that was never written.
    player.setMovie(m_dir.filePath(QStringLiteral("missing.mp4")));
    ASSERT_TRUE(waitUntil([&] { return player.status() == ZGVideoPlayer::Status::Failed; }));
    EXPECT_FALSE(player.error().isEmpty());
    // Nothing plays or seeks.
    player.play();
    // Neither play nor a seek to 1 s may change the rate or the time of a failed player.
    player.seekToTime(1);
    EXPECT_EQ(player.rate(), 0.0);
    EXPECT_EQ(player.currentTime(), 0.0);
}

} // namespace
