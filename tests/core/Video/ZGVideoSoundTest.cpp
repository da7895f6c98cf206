/*
 * Tests that ZGVideoSound decodes the test movie's sound into its ZGAudioBuffer from a chosen
 * start time and empties it on stop, and that ZGVideoPlayer starts and stops a given audio output
 * along with play, pause and mute. FakeOutput keeps the device the player hands it and counts
 * starts. loudestOf reads that device as 16-bit samples to tell sound from silence. SetUp writes a
 * 60-frame movie with sound into a temporary folder before each test.
 */
#include "Video/ZGAudioBuffer.h"
#include "Video/ZGAudioOutput.h"
#include "Video/ZGVideoPlayer.h"
#include "Video/ZGVideoSound.h"
#include "ZGEventWait.h"
#include "ZGTestMovies.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Reads what the output would hear: the loudest sample among the next bytes.
int loudestOf(QIODevice *device, int bytes)
{
    // The read consumes bytes, so each call moves on through the buffer; a short read gives fewer
    // samples, and an odd last byte is dropped by the division by two.
    const QByteArray read = device->read(bytes);
    int loudest = 0;
    // For example, 4000 bytes are 2000 signed samples, and the result is the largest absolute
    // value among them.
    const auto *samples = reinterpret_cast<const qint16 *>(read.constData());
    for (qsizetype i = 0; i < read.size() / 2; ++i)
        loudest = std::max(loudest, std::abs(int(samples[i])));
    return loudest;
}

// An output that records what the player asks of it.
struct FakeOutput : ZGAudioOutput
{
    // Tests clear this to act as a machine with no sound device.
    bool available = true;
    QIODevice *source = nullptr;
    int starts = 0;
    bool isAvailable() const override { return available; }
    // 22050 Hz stereo matches the format the first test asks of ZGVideoSound, so the bytes are 4
    // per stereo frame.
    int sampleRate() const override { return 22050; }
    int channelCount() const override { return 2; }
    void start(QIODevice *device) override
    {
        source = device;
        ++starts;
    }
    void stop() override { source = nullptr; }
    qint64 playedMicroseconds() const override { return 0; }
};

class ZGVideoSoundTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZGTestMovie movie;
        movie.frames = 60;
        movie.withAudio = true;
        m_movie = m_dir.filePath(QStringLiteral("sound.mkv"));
        // An assertion in SetUp ends the test when the movie cannot be written.
        ASSERT_TRUE(ZGWriteTestMovie(m_movie, movie));
    }

    QTemporaryDir m_dir;
    QString m_movie;
};

// The test movie's sound is a square wave of amplitude 2000.
TEST_F(ZGVideoSoundTest, DecodesFromTheTimeOnAndStopsOnRequest)
{
    ZGVideoSound sound(m_movie, 22050, 2);
    ZGAudioBuffer *device = sound.device();
    // Before start nothing is decoded, so any bytes read here are silent.
    EXPECT_EQ(loudestOf(device, 4000), 0) << "nothing is decoded before a start";
    sound.start(0.5);
    // 4000 bytes are 1000 stereo frames, about 45 ms of sound.
    ASSERT_TRUE(waitUntil([&] { return device->bytesAvailable() >= 4000; }));
    const int loudest = loudestOf(device, 4000);
    // The bounds bracket the wave's amplitude of 2000.
    EXPECT_GT(loudest, 1500);
    EXPECT_LT(loudest, 2600);
    // Half the movie's two seconds of sound is left after the start, no more.
    qint64 total = 4000;
    // Reading stops once no bytes arrive for 500 ms, taken as the end of the decoded sound.
    while (waitUntil([&] { return device->bytesAvailable() > 0; }, 500))
        total += device->read(device->bytesAvailable()).size();
    // At 88200 bytes per second, 1.5 s is about 132300 bytes, and 0.1 s allows about 8820 bytes
    // either way.
    EXPECT_NEAR(double(total) / (22050 * 4), 1.5, 0.1);

    sound.start(0);
    ASSERT_TRUE(waitUntil([&] { return device->bytesAvailable() > 0; }));
    // Stopping right after a restart must drop what was already queued.
    sound.stop();
    EXPECT_EQ(device->bytesAvailable(), 0);
    EXPECT_EQ(loudestOf(device, 400), 0);
}

TEST_F(ZGVideoSoundTest, PlayerFeedsTheOutputWhilePlayingUnlessMuted)
{
    ZGVideoPlayer player;
    auto output = std::make_unique<FakeOutput>();
    FakeOutput *fake = output.get();
    player.setAudioOutput(std::move(output));
    player.setMovie(m_movie);
    // Loading the movie alone must not start the output.
    ASSERT_TRUE(waitUntil([&] { return player.status() == ZGVideoPlayer::Status::ReadyToPlay; }));
    EXPECT_FALSE(fake->source);

    player.play();
    ASSERT_TRUE(fake->source);
    EXPECT_TRUE(player.isPlayingSound());
    ASSERT_TRUE(waitUntil([&] { return fake->source->bytesAvailable() >= 2000; }));
    EXPECT_GT(loudestOf(fake->source, 2000), 1500);

    player.setMuted(true);
    // Muting while playing calls stop, which clears source.
    EXPECT_FALSE(fake->source);
    EXPECT_FALSE(player.isPlayingSound());
    player.setMuted(false);
    // Unmuting while playing starts the output again, the second start.
    EXPECT_TRUE(fake->source);

    player.pause();
    EXPECT_FALSE(fake->source);
    player.setMuted(true);
    // Playing while muted gives no start, so the count stays at the two from the play and the
    // unmute.
    player.play();
    EXPECT_FALSE(fake->source);
    EXPECT_EQ(fake->starts, 2);
}

// Without an output device, or for a movie without sound, playing is silent and
// works as before.
TEST_F(ZGVideoSoundTest, SilentWithoutADeviceOrWithoutSound)
{
    ZGTestMovie silentMovie;
    const QString silent = m_dir.filePath(QStringLiteral("silent.mp4"));
    ASSERT_TRUE(ZGWriteTestMovie(silent, silentMovie));
    // One case has sound but no device, the other has a device but a movie without sound.
    for (const auto &[path, available] : {std::pair{m_movie, false}, std::pair{silent, true}}) {
        ZGVideoPlayer player;
        auto output = std::make_unique<FakeOutput>();
        output->available = available;
        FakeOutput *fake = output.get();
        player.setAudioOutput(std::move(output));
        player.setMovie(path);
        ASSERT_TRUE(waitUntil([&] { return player.status() == ZGVideoPlayer::Status::ReadyToPlay; }));
        player.play();
        // Frame 3 of 30 being shown proves the picture plays even with no sound.
        ASSERT_TRUE(waitUntil([&] { return ZGTestMovieFrameOf(player.currentPicture(), 30) >= 3; }));
        EXPECT_EQ(fake->starts, 0) << qPrintable(path);
        EXPECT_FALSE(player.isPlayingSound());
    }
}

} // namespace
