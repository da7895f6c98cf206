#include "Video/ZGAudioBuffer.h"
#include "Video/ZGPlaybackClock.h"
#include "Video/ZGVideoPlayer.h"
#include "ZGEventWait.h"
#include "ZGFakeAudioOutput.h"
#include "ZGTestMovies.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using Clock = ZGPlaybackClock::Clock;
constexpr double kFrame = 1.0 / 30;
// Frames apart allowed between picture and sound in real playback. Drift left alone
// reaches 2.4 frames in these runs; the extra half frame is for a loaded machine
// delivering a picture late.
constexpr double kSlack = 1.5;

Clock::time_point at(double seconds)
{
    return Clock::time_point() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// A device that starts late, runs at its own pace and reports its place in steps.
struct SimulatedDevice
{
    double pace;
    double latency = 0.08;
    double step = 0.02;
    double endsAt = 1e9; // the movie time where its sound ends

    double heardAt(double wall) const
    {
        const double played = std::max(0.0, wall - latency) * pace;
        return std::min(std::floor(played / step) * step, endsAt);
    }
};

// Plays for a minute with a correction every 15 ms, as the player does.
struct ClockRun
{
    double worstAfterOneSecond = 0;
    double last = 0;
};

ClockRun play(const SimulatedDevice &device, double seconds = 60)
{
    ZGPlaybackClock clock;
    clock.start(0, at(0));
    ClockRun run;
    for (double wall = 0; wall <= seconds; wall += 0.015) {
        const double heard = device.heardAt(wall);
        clock.follow(heard, at(wall));
        // The device's true place, between its reported steps.
        const double truth = std::min(std::max(0.0, wall - device.latency) * device.pace, device.endsAt);
        if (wall > 1 && truth < device.endsAt)
            run.worstAfterOneSecond = std::max(run.worstAfterOneSecond, std::abs(clock.timeAt(at(wall)) - truth));
        run.last = clock.timeAt(at(wall));
    }
    return run;
}

TEST(ZGPlaybackClockTest, FollowsADeviceThatRunsSlowOrFastWithinAFrame)
{
    for (const double pace : {0.98, 1.0, 1.02, 0.9}) {
        // Within a frame of the sound all the way through a minute.
        EXPECT_LT(play({pace}).worstAfterOneSecond, kFrame) << pace;
    }
}

TEST(ZGPlaybackClockTest, KeepsTheWallClockPaceWhileTheSoundDoesNotAdvance)
{
    // No sound at all (or a device that never starts): the wall clock.
    ZGPlaybackClock silent;
    silent.start(3, at(10));
    for (double wall = 10; wall < 12; wall += 0.015)
        EXPECT_FALSE(silent.follow(3, at(wall)));
    EXPECT_DOUBLE_EQ(silent.timeAt(at(12)), 5);

    // Sound that ends at 10 s: the clock goes on at the wall clock's pace from there.
    const ClockRun run = play({1.02, 0.08, 0.02, 10}, 20);
    const double endedAtWall = 10 / 1.02 + 0.08;
    EXPECT_NEAR(run.last, 10 + (20 - endedAtWall), 0.03);
}

TEST(ZGPlaybackClockTest, TakesALargeDifferenceAtOnce)
{
    ZGPlaybackClock clock;
    clock.start(5, at(0));
    clock.follow(5, at(0));
    // The first sound heard sets the clock: the picture waits for the output.
    EXPECT_TRUE(clock.follow(5.01, at(0.2)));
    EXPECT_DOUBLE_EQ(clock.timeAt(at(0.2)), 5.01);
    // A small difference is taken up gently, a large one (sound that ran dry) at once.
    EXPECT_TRUE(clock.follow(5.02, at(0.22)));
    EXPECT_GT(clock.timeAt(at(0.22)), 5.02);
    EXPECT_LT(clock.timeAt(at(0.22)), 5.03);
    EXPECT_TRUE(clock.follow(5.5, at(1.3)));
    EXPECT_DOUBLE_EQ(clock.timeAt(at(1.3)), 5.5);
}

// Silence handed out while the decoder lagged is not sound heard.
TEST(ZGAudioBufferTest, CountsSoundApartFromTheSilenceFillingIn)
{
    ZGAudioBuffer buffer(4000, 4);
    buffer.restartCount();
    char chunk[400];
    EXPECT_EQ(buffer.read(chunk, 100), 100); // silence: nothing queued
    const QByteArray sound(300, 'x');
    ASSERT_TRUE(buffer.push(sound.constData(), sound.size()));
    EXPECT_EQ(buffer.read(chunk, 400), 400); // 300 sound, 100 silence
    ASSERT_TRUE(buffer.push(sound.constData(), 200));
    EXPECT_EQ(buffer.read(chunk, 200), 200);

    const std::pair<qint64, qint64> cases[] = {
        {0, 0}, {100, 0}, {250, 150}, {400, 300}, {450, 300}, {500, 300}, {600, 400}, {700, 500}, {900, 500},
    };
    for (const auto &[handedOut, sound] : cases)
        EXPECT_EQ(buffer.soundBytesWithin(handedOut), sound) << handedOut;
    buffer.restartCount();
    EXPECT_EQ(buffer.soundBytesWithin(100), 0);
}

class ZGVideoSyncTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZGTestMovie movie;
        movie.frames = 30 * 7;
        movie.withAudio = true;
        m_movie = m_dir.filePath(QStringLiteral("sound.mkv"));
        ASSERT_TRUE(ZGWriteTestMovie(m_movie, movie));
    }

    // How far the frame shown is from the frame the sound heard belongs to, in frames:
    // the median of samples taken over the last half second of playing for `seconds`.
    double framesApartAfter(ZGVideoPlayer &player, const ZGFakeAudioOutput &output, double from, double seconds)
    {
        QElapsedTimer wall;
        wall.start();
        std::vector<double> apart;
        while (wall.elapsed() < seconds * 1000) {
            waitUntil([] { return false; }, 40);
            if (wall.elapsed() < (seconds - 0.5) * 1000)
                continue;
            const double heard = from + output.heardSeconds();
            const double frameHeard = std::floor(heard / kFrame + 1e-6) * kFrame;
            apart.push_back(std::abs(player.currentPictureTime() - frameHeard) / kFrame);
        }
        std::sort(apart.begin(), apart.end());
        return apart.empty() ? INFINITY : apart[apart.size() / 2];
    }

    QTemporaryDir m_dir;
    QString m_movie;
};

// A sound device 2 % slow or fast would leave the picture more than two frames away
// from the sound after four seconds; the picture follows the sound instead.
TEST_F(ZGVideoSyncTest, ThePictureStaysWithTheSoundOfADeviceRunningSlowOrFast)
{
    for (const double pace : {0.98, 1.02}) {
        ZGVideoPlayer player;
        auto output = std::make_unique<ZGFakeAudioOutput>(pace);
        ZGFakeAudioOutput *fake = output.get();
        player.setAudioOutput(std::move(output));
        player.setMovie(m_movie);
        ASSERT_TRUE(waitUntil([&] { return player.status() == ZGVideoPlayer::Status::ReadyToPlay; }));
        player.seekToTime(0.5);
        player.play();
        ASSERT_TRUE(player.isPlayingSound());
        EXPECT_LE(framesApartAfter(player, *fake, 0.5, 4), kSlack) << pace;
        EXPECT_NEAR(player.currentTime(), 0.5 + fake->heardSeconds(), 2 * kFrame) << pace;

        // A seek while playing starts the sound afresh at the new time, and they stay together.
        player.seekToTime(1.0);
        EXPECT_EQ(fake->starts(), 2);
        EXPECT_LE(framesApartAfter(player, *fake, 1.0, 2), kSlack) << pace;
    }
}

// Muted, the picture plays on by the wall clock; paused, it holds still.
TEST_F(ZGVideoSyncTest, MutedPlaysByTheWallClockAndPausedHolds)
{
    ZGVideoPlayer player;
    auto output = std::make_unique<ZGFakeAudioOutput>(0.9);
    ZGFakeAudioOutput *fake = output.get();
    player.setAudioOutput(std::move(output));
    player.setMovie(m_movie);
    ASSERT_TRUE(waitUntil([&] { return player.status() == ZGVideoPlayer::Status::ReadyToPlay; }));
    player.setMuted(true);
    QElapsedTimer wall;
    wall.start();
    player.play();
    waitUntil([] { return false; }, 1500);
    EXPECT_FALSE(fake->source());
    EXPECT_NEAR(player.currentTime(), wall.elapsed() / 1000.0, 0.08);

    player.pause();
    const double paused = player.currentTime();
    ASSERT_TRUE(waitUntil([&] { return std::abs(player.currentPictureTime() - paused) <= kFrame; }));
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(player.currentTime(), paused);
    EXPECT_LE(std::abs(player.currentPictureTime() - paused), kFrame);

    // Unmuted and playing again, the sound starts where the picture stands.
    player.setMuted(false);
    player.play();
    EXPECT_TRUE(player.isPlayingSound());
    EXPECT_LE(framesApartAfter(player, *fake, paused, 2), kSlack);
}

} // namespace
