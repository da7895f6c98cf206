/*
 * Checks the video window and its parts against movies written into a temporary folder for the
 * run. initTestCase writes two movies once. init empties the shared project before each test, so
 * every photo count below starts from zero. Unit tests drive a ZGVideoBar or ZGVideoView on its
 * own. The window tests open the main window, wait for the video window to become visible, and
 * reach its controls by object name through control(). One sound test swaps in a fake audio output
 * so the picture can be compared with a sound clock that runs slow.
 */
#include "ZGAlertAnswerer.h"
#include "ZGFakeAudioOutput.h"
#include "ZGTestMain.h"
#include "ZGTestMovies.h"

#include "MainWindow/ZGFrameStrip.h"
#include "MainWindow/ZGLoadingController.h"
#include "MainWindow/ZGMainWindowController.h"
#include "Model/ZGDataManager.h"
#include "Platform/ZGPreferences.h"
#include "Platform/ZGStrings.h"
#include "Video/ZGAudioSinkOutput.h"
#include "Video/ZGVideoBar.h"
#include "Video/ZGVideoView.h"
#include "Video/ZGVideoWindowController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// A control of the video window by its name.
template<typename T>
T *control(ZGVideoWindowController &video, const char *name)
{
    // findChild searches every descendant, not just direct children, so a control nested in
    // layouts and tabs is still found by its object name.
    T *found = video.findChild<T *>(QString::fromLatin1(name));
    // A renamed control trips this assertion instead of failing later in a test.
    Q_ASSERT(found);
    return found;
}

} // namespace

class TestVideo : public QObject
{
    Q_OBJECT

private:
    // Holds every movie the tests write; QTemporaryDir removes it with the test object.
    QTemporaryDir m_dir;
    // 100 frames at 10 a second gives the 10.0 s end the bar tests expect and frame index 10 × t
    // at time t.
    QString m_tenSeconds; // 100 frames at 10 a second
    // Stored 192 × 108 with a 90° turn, so an upright display is 108 × 192.
    QString m_portrait;   // 192 × 108 turned a quarter clockwise

    // The same singleton the main window fills, so photo counts and items read here are the ones
    // extraction added.
    static ZGDataManager &project() { return ZGDataManager::dataManager(); }

    // A bar 408 pixels wide showing the ten-second movie.
    struct BarFixture
    {
        // Declared before the bar, so the player is destroyed after the bar that points at it.
        ZGVideoPlayer player;
        ZGVideoBar bar;
        // Receives the clip-length text; the bar's other two label slots are left null.
        QLabel clip;
    };

    // The bar is sized and given the player only once the movie is ReadyToPlay, since its end and
    // positions come from the loaded duration. A 10 s wait that runs out returns false so the
    // caller's QVERIFY fails.
    bool openBar(BarFixture &f)
    {
        f.player.setMovie(m_tenSeconds);
        if (!QTest::qWaitFor([&] { return f.player.status() == ZGVideoPlayer::Status::ReadyToPlay; }, 10000))
            return false;
        // At this width the tests below read x = 4 + 40 × t: for example, 2.5 s lands at 4 + 100 =
        // 104 and 7.5 s at 304, leaving 4 pixels at each side of the 400-pixel track.
        f.bar.resize(408, 22);
        f.bar.setLabels(&f.clip, nullptr, nullptr);
        f.bar.setPlayer(&f.player);
        f.bar.show();
        return QTest::qWaitForWindowExposed(&f.bar);
    }

    // A movie of so many frames (30 a second) with sound, written for the test.
    QString soundMovie(int frames, const char *name)
    {
        // Size and rate are left at the writer's defaults; only the frame count and the audio
        // track are set.
        ZGTestMovie movie;
        movie.frames = frames;
        movie.withAudio = true;
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        // An empty path on failure lets the caller's isEmpty check stop the test.
        return ZGWriteTestMovie(path, movie) ? path : QString();
    }

private slots:
    // Runs once before all tests; a failed write stops the whole class, since every window test
    // needs these files.
    void initTestCase()
    {
        ZGTestMovie movie;
        movie.size = QSize(64, 48);
        movie.frames = 100;
        movie.fps = 10;
        m_tenSeconds = m_dir.filePath("ten.mp4");
        QVERIFY(ZGWriteTestMovie(m_tenSeconds, movie));
        ZGTestMovie portrait;
        portrait.size = QSize(192, 108);
        portrait.frames = 30;
        // A correct player must turn this to 108 × 192 (see aQuarterTurnedMovieShowsUpright).
        portrait.rotationDegrees = 90;
        m_portrait = m_dir.filePath("portrait.mov");
        QVERIFY(ZGWriteTestMovie(m_portrait, portrait));
    }

    // Runs before every test function, so photos added by one test never reach the next.
    void init()
    {
        project().removeAllPhotos();
        ZGRegisterDefaults();
    }

    // The clip 2.5–7.5 s maps to x 104 and 304, and the clip text shows their difference, 05.00s.
    // A click at x 204 gives (204 − 4) / 40 = 5.0 s. Seeking does not start playback, so rate
    // stays 0. Frame 50 is 5.0 s × 10 fps. The frame check retries because the picture arrives
    // after the seek.
    void barPlacesTheClipAndSeeksWherePressed()
    {
        BarFixture f;
        QVERIFY(openBar(f));
        QCOMPARE(f.bar.end(), 10.0);
        f.bar.setClipStart(2.5);
        f.bar.setClipEnd(7.5);
        QCOMPARE(f.bar.xOfTime(f.bar.start()), 104.0);
        QCOMPARE(f.bar.xOfTime(f.bar.end()), 304.0);
        QCOMPARE(f.clip.text(), ZGLocalizedString("ClipDuration") + "05.00s");
        // y 9 is inside the 22-pixel-high bar.
        QTest::mouseClick(&f.bar, Qt::LeftButton, {}, QPoint(204, 9));
        QCOMPARE(f.player.currentTime(), 5.0);
        QCOMPARE(f.player.rate(), 0.0);
        QTRY_COMPARE(ZGTestMovieFrameOf(f.player.currentPicture(), 100), 50);
    }

    // Dragging the end handle from 6 s to 1 s crosses the start at 2 s. The handles swap, giving a
    // start of 1 and an end of 2, and the drag carries on as the start handle. Positions beyond
    // either end of the track clamp to 0 or to the 10 s duration.
    void draggingAHandlePastTheOtherSwapsThem()
    {
        BarFixture f;
        QVERIFY(openBar(f));
        f.bar.setClipStart(2.0);
        f.bar.setClipEnd(6.0);
        QSignalSpy changed(&f.bar, &ZGVideoBar::clipChanged);
        // xOfTime(6.0) is 4 + 240 = 244 exactly, so the int cast does not move the press off the
        // handle.
        const int endX = int(f.bar.xOfTime(6.0));
        QTest::mousePress(&f.bar, Qt::LeftButton, {}, QPoint(endX, 9));
        QCOMPARE(f.bar.draggingNode(), ZGVideoBar::Node::EndHandle);
        QTest::mouseMove(&f.bar, QPoint(int(f.bar.xOfTime(1.0)), 9));
        QCOMPARE(f.bar.start(), 1.0);
        QCOMPARE(f.bar.end(), 2.0);
        QCOMPARE(f.bar.draggingNode(), ZGVideoBar::Node::StartHandle);
        QTest::mouseMove(&f.bar, QPoint(int(f.bar.xOfTime(0.5)), 9));
        QCOMPARE(f.bar.start(), 0.5);
        QCOMPARE(f.bar.end(), 2.0);
        // Past the track's end the time stops at 0.
        QTest::mouseMove(&f.bar, QPoint(-30, 9));
        QCOMPARE(f.bar.start(), 0.0);
        // The player follows the dragged handle, so the clamped start also seeks to 0.
        QCOMPARE(f.player.currentTime(), 0.0);
        QTest::mouseRelease(&f.bar, Qt::LeftButton, {}, QPoint(-30, 9));
        QCOMPARE(f.bar.draggingNode(), ZGVideoBar::Node::Nothing);
        // The spy starts after the two setClip calls, so only the three drag moves are counted.
        QVERIFY(changed.count() >= 3);
        // And past the other end at the duration.
        QTest::mousePress(&f.bar, Qt::LeftButton, {}, QPoint(int(f.bar.xOfTime(2.0)), 9));
        QTest::mouseMove(&f.bar, QPoint(500, 9));
        QCOMPARE(f.bar.end(), 10.0);
        QTest::mouseRelease(&f.bar, Qt::LeftButton, {}, QPoint(500, 9));
    }

    // Minutes appear only from 60 s up and hours only from 3600 s up. For example, 3725 s is 1 h 2
    // min 5 s, so it reads 01:02:05.00s, while 0.5 s has no minutes field and reads 00.50s.
    void clipLengthTexts_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("minutes") << 65.25 << "01:05.25s";
        QTest::newRow("under a second") << 0.5 << "00.50s";
        QTest::newRow("hours") << 3725.0 << "01:02:05.00s";
    }

    void clipLengthTexts()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(ZGVideoBar::clipLengthText(seconds), text);
    }

    void videoViewFitsThePictureWithoutEnlarging()
    {
        // 1920 × 1080 is shrunk to fit 992 − 32 = 960 wide, giving 540 high, and is centred
        // vertically at (592 − 540) / 2 = 26.
        QCOMPARE(ZGVideoView::contentRect(QSizeF(992, 592), QSizeF(1920, 1080)), QRectF(16, 26, 960, 540));
        // 320 × 240 already fits, so it keeps its size and is centred: (992 − 320) / 2 = 336 and
        // (592 − 240) / 2 = 176.
        QCOMPARE(ZGVideoView::contentRect(QSizeF(992, 592), QSizeF(320, 240)), QRectF(336, 176, 320, 240));
    }

    // A picture decoded at the size it is shown at lands pixel for pixel in its place;
    // one of another size is scaled into the same place.
    void videoViewDrawsThePictureInItsPlace_data()
    {
        QTest::addColumn<QSize>("pictureSize");
        QTest::newRow("shown size") << QSize(512, 288);
        QTest::newRow("larger") << QSize(1920, 1080);
    }

    // With a 544 × 334 view, the 16:9 video gets 544 − 32 = 512 wide by 288 high, at y (334 − 288)
    // / 2 = 23. The pixel just left of that place must be the background colour (62, 62, 64).
    void videoViewDrawsThePictureInItsPlace()
    {
        QFETCH(QSize, pictureSize);
        ZGVideoView view;
        view.resize(544, 334);
        view.setVideoSize(QSizeF(1920, 1080));
        QImage picture(pictureSize, QImage::Format_ARGB32_Premultiplied);
        picture.fill(QColor(200, 40, 40));
        // A one-pixel column at the picture's left edge tells a shift apart.
        for (int y = 0; y < picture.height(); ++y)
            picture.setPixelColor(0, y, QColor(40, 200, 40));
        view.setPicture(picture);
        const QImage drawn = view.grab().toImage();
        const QRect place = view.contentRect().toRect();
        QCOMPARE(place, QRect(16, 23, 512, 288));
        QCOMPARE(drawn.pixelColor(place.center()), QColor(200, 40, 40));
        QCOMPARE(drawn.pixelColor(place.left() - 1, place.center().y()), QColor(62, 62, 64));
        // The green edge column is checked only when no scaling happens, because scaling a larger
        // picture blends the one-pixel column into its red neighbours.
        if (pictureSize == place.size())
            QCOMPARE(drawn.pixelColor(place.left(), place.center().y()), QColor(40, 200, 40));
    }

    void theWindowShowsWhenReadyWithItsLimits()
    {
        ZGMainWindowController window;
        window.show();
        ZGVideoWindowController &video = *window.videoWC();
        // The first tab is chosen before opening so that frames are picked by count.
        control<QTabWidget>(video, "tvFrames")->setCurrentIndex(0);
        window.openFiles({QUrl::fromLocalFile(m_tenSeconds)});
        QTRY_VERIFY_WITH_TIMEOUT(video.isVisible(), 10000);
        QCOMPARE(window.videoPath(), m_tenSeconds);
        // The expected times follow from the duration: 300 is the most allowed, and 24 is the
        // count the window starts with.
        QCOMPARE(video.maxFrameCount(), 300);
        QCOMPARE(video.timeArray().size(), 24);
        QCOMPARE(video.player()->rate(), 1.0); // playing starts by itself

        QLineEdit *count = control<QLineEdit>(video, "tfFrameCount");
        // Selecting all makes the typed text replace the field instead of being appended to it.
        count->selectAll();
        QTest::keyClicks(count, "0");
        // 0 is raised to the minimum of 1, and 999 below is lowered to 300.
        QCOMPARE(count->text(), QString("1"));
        QCOMPARE(video.timeArray().size(), 1);
        count->selectAll();
        QTest::keyClicks(count, "999");
        QCOMPARE(count->text(), QString("300"));
        control<QTabWidget>(video, "tvFrames")->setCurrentIndex(1);
        QLineEdit *rate = control<QLineEdit>(video, "tfFPS");
        rate->selectAll();
        QTest::keyClicks(rate, "45");
        // 45 per second is lowered to 30; at 30 a second over 10 s that gives 300 times.
        QCOMPARE(rate->text(), QString("30"));
        QCOMPARE(video.timeArray().size(), 300);

        // Space pauses; the clip buttons take the current time.
        QTest::keyClick(&video, Qt::Key_Space);
        QCOMPARE(video.player()->rate(), 0.0);
        video.player()->seekToTime(4.0);
        QTest::mouseClick(control<QToolButton>(video, "btClipStart"), Qt::LeftButton);
        QCOMPARE(control<ZGVideoBar>(video, "videoBar")->start(), 4.0);
        // Starting the clip at 4 s leaves 6 s, which at 30 a second is 180 times.
        QCOMPARE(video.timeArray().size(), 180);

        QTest::keyClick(&video, Qt::Key_Escape);
        QVERIFY(!video.isVisible());
        // Escape closes the window without extracting, so the project stays empty.
        QCOMPARE(project().photoCount(), 0);
    }

    void aQuarterTurnedMovieShowsUpright()
    {
        ZGMainWindowController window;
        window.show();
        ZGVideoWindowController &video = *window.videoWC();
        video.setVideoWithURL(m_portrait);
        QTRY_VERIFY_WITH_TIMEOUT(video.isVisible(), 10000);
        // The asset keeps its stored size; only the view's size and the decoded picture are
        // turned.
        QCOMPARE(video.player()->asset().naturalSize, QSize(192, 108));
        QCOMPARE(control<ZGVideoView>(video, "videoView")->videoSize(), QSizeF(108, 192));
        // Retried because the first decoded picture arrives after the window shows.
        QTRY_VERIFY(!control<ZGVideoView>(video, "videoView")->picture().isNull());
        QCOMPARE(control<ZGVideoView>(video, "videoView")->picture().size(), QSize(108, 192));
        video.closeAction();
    }

    // The window plays a movie with sound on the desktop's output; where there is no
    // output device it plays silently. Muting stops the sound and the button shows it.
    void aMovieWithSoundPlaysAndMutes()
    {
        // 60 frames at 30 a second make a 2 s movie.
        const QString path = soundMovie(60, "sound.mkv");
        QVERIFY(!path.isEmpty());
        // Whether a real output device exists decides what isPlayingSound should report throughout
        // this test.
        const bool device = ZGAudioSinkOutput().isAvailable();
        ZGMainWindowController window;
        window.show();
        ZGVideoWindowController &video = *window.videoWC();
        video.setVideoWithURL(path);
        QTRY_VERIFY_WITH_TIMEOUT(video.isVisible(), 10000);
        QVERIFY(video.player()->asset().hasAudio);
        QTRY_COMPARE(video.player()->rate(), 1.0);
        QCOMPARE(video.player()->isPlayingSound(), device);
        // Reaching frame 5 shows that the picture advances while sound plays.
        QTRY_VERIFY(ZGTestMovieFrameOf(control<ZGVideoView>(video, "videoView")->picture(), 60) >= 5);

        auto *mute = control<QToolButton>(video, "btMuted");
        QTest::mouseClick(mute, Qt::LeftButton);
        QVERIFY(video.player()->isMuted());
        QVERIFY(!video.player()->isPlayingSound());
        QTest::mouseClick(mute, Qt::LeftButton);
        QVERIFY(!video.player()->isMuted());
        // Sound resumes only while playing; the rate may already be 0 by then.
        QCOMPARE(video.player()->isPlayingSound(), device && video.player()->rate() != 0);
        video.closeAction();
        // Closing the window stops the sound.
        QVERIFY(!video.player()->isPlayingSound());
    }

    // With a sound device whose clock runs 3 % slow the picture keeps to the sound;
    // muted it plays on by the wall clock; paused and stepped it holds, and playing
    // again starts the sound where the picture stands.
    void soundAndPictureStayTogetherThroughMuteAndPause()
    {
        // 180 frames make 6 s, enough to run through the waits below without ending.
        const QString path = soundMovie(180, "long-sound.mkv");
        QVERIFY(!path.isEmpty());
        ZGMainWindowController window;
        window.show();
        ZGVideoWindowController &video = *window.videoWC();
        ZGVideoPlayer *player = video.player();
        // A fake output whose clock runs at 0.97 of real time. The player takes ownership of it,
        // and the raw pointer is kept only to read its counters while the player still holds it.
        auto output = std::make_unique<ZGFakeAudioOutput>(0.97);
        ZGFakeAudioOutput *device = output.get();
        player->setAudioOutput(std::move(output));
        video.setVideoWithURL(path);
        QTRY_VERIFY_WITH_TIMEOUT(video.isVisible(), 10000);
        QTRY_COMPARE(player->rate(), 1.0);
        QVERIFY(player->isPlayingSound());
        QTest::qWait(2000);
        const double frame = 1.0 / 30;
        // Two frames at 30 a second, about 0.067 s, is the tolerance between picture time and
        // heard time.
        QVERIFY2(std::abs(player->currentTime() - device->heardSeconds()) <= 2 * frame,
                 qPrintable(QString("%1 against %2").arg(player->currentTime()).arg(device->heardSeconds())));

        auto *mute = control<QToolButton>(video, "btMuted");
        QTest::mouseClick(mute, Qt::LeftButton);
        QVERIFY(!player->isPlayingSound());
        // Muting detaches the source from the device, not just its volume.
        QVERIFY(!device->source());
        const double mutedAt = player->currentTime();
        const int mutedFrame = ZGTestMovieFrameOf(player->currentPicture(), 180);
        QTest::qWait(500);
        // After a 0.5 s wait the time has moved on by the wall clock. At 30 a second, ten frames
        // are about 0.33 s.
        QVERIFY(player->currentTime() - mutedAt > 0.4);
        QVERIFY(ZGTestMovieFrameOf(player->currentPicture(), 180) >= mutedFrame + 10);
        QTest::mouseClick(mute, Qt::LeftButton);
        QVERIFY(player->isPlayingSound());
        // Two starts: the first play and the unmute.
        QCOMPARE(device->starts(), 2);

        QTest::mouseClick(control<QToolButton>(video, "btPlayPause"), Qt::LeftButton);
        QCOMPARE(player->rate(), 0.0);
        QVERIFY(!player->isPlayingSound());
        const double pausedAt = player->currentTime();
        QTest::qWait(300);
        // The paused time must not move at all, so it is compared exactly.
        QCOMPARE(player->currentTime(), pausedAt);
        QTest::mouseClick(control<QToolButton>(video, "btStepForward"), Qt::LeftButton);
        const double steppedTo = player->currentTime();
        QVERIFY(steppedTo > pausedAt);
        // The 1e-6 keeps a time such as k / 30, whose product with 30 can come out just under k,
        // from flooring to the frame before.
        QTRY_COMPARE(ZGTestMovieFrameOf(player->currentPicture(), 180), int(std::floor(steppedTo * 30 + 1e-6)));
        QVERIFY(!player->isPlayingSound());

        QTest::mouseClick(control<QToolButton>(video, "btPlayPause"), Qt::LeftButton);
        QVERIFY(player->isPlayingSound());
        // The third start is the resume from the stepped position; the check below treats
        // heardSeconds as counted from that start, offset by steppedTo.
        QCOMPARE(device->starts(), 3);
        QTest::qWait(1500);
        QVERIFY2(std::abs(player->currentTime() - steppedTo - device->heardSeconds()) <= 2 * frame,
                 qPrintable(QString("%1 against %2").arg(player->currentTime()).arg(steppedTo + device->heardSeconds())));
        video.closeAction();
    }

    void windowSizeFollowsTheMovieWithinTheScreen()
    {
        ZGMainWindowController window;
        ZGVideoWindowController &video = *window.videoWC();
        // The expected sizes below are derived from these known window and view sizes, without
        // showing the window.
        video.resize(720, 560);
        control<ZGVideoView>(video, "videoView")->resize(720, 400);
        // Grows by the picture plus 64 less the view's size.
        QCOMPARE(video.windowSizeForVideoSize(QSize(640, 360), QSize(1600, 1000)), QSize(704, 584));
        // Too wide: the width limit, the ratio kept.
        QCOMPARE(video.windowSizeForVideoSize(QSize(1920, 400), QSize(1600, 1000)), QSize(1600, 503));
        // Too tall: 0.9 of the screen's height.
        QCOMPARE(video.windowSizeForVideoSize(QSize(400, 1920), QSize(1600, 1000)), QSize(video.minimumWidth(), 900));
    }

    void extractionAddsFramesInOrderAndCancelKeepsThoseAdded()
    {
        ZGMainWindowController window;
        window.show();
        ZGVideoWindowController &video = *window.videoWC();
        // The first tab is chosen so that frames are picked by count; ten over the 10 s movie are
        // 1 s apart, which is frame i × 10 at 10 a second.
        control<QTabWidget>(video, "tvFrames")->setCurrentIndex(0);
        video.setVideoWithURL(m_tenSeconds);
        QTRY_VERIFY_WITH_TIMEOUT(video.isVisible(), 10000);
        control<QLineEdit>(video, "tfFrameCount")->selectAll();
        QTest::keyClicks(control<QLineEdit>(video, "tfFrameCount"), "10");
        QCOMPARE(video.timeArray().size(), 10);

        // The sheet's cancel is pressed as the third frame arrives.
        QAbstractItemModel *strip = window.frameStrip()->model();
        const auto cancelAtThree = [&] {
            if (project().photoCount() == 3)
                window.cancelProcessAction();
        };
        // The strip may report new items by either a reset or an insertion, so both trigger the
        // cancel check.
        connect(strip, &QAbstractItemModel::modelReset, this, cancelAtThree);
        connect(strip, &QAbstractItemModel::rowsInserted, this, cancelAtThree);
        QSignalSpy finished(&window, &ZGMainWindowController::loadingFinished);
        QTest::mouseClick(control<QPushButton>(video, "btLoad"), Qt::LeftButton);
        // Pressing Load hides the video window at once, while extraction runs in the main window.
        QVERIFY(!video.isVisible());
        // Waits up to 20 s for loadingFinished, which comes after the cancel as well.
        QVERIFY(finished.wait(20000));
        QCOMPARE(project().photoCount(), 3);
        for (int i = 0; i < 3; ++i) {
            // Each extracted photo's path is the movie path followed by its name and index.
            QCOMPARE(project().itemAtIndex(i)->path(), m_tenSeconds + QStringLiteral("/ten_0%1").arg(i));
            QCOMPARE(ZGTestMovieFrameOf(project().itemAtIndex(i)->cgimage(), 100), i * 10);
        }
        // The last frame added before the cancel ends up selected.
        QCOMPARE(window.selectionIndexes(), (std::set<qint64>{2}));
        // Disconnected before the second run, since the project already holds 3 photos and a reset
        // there would cancel again.
        disconnect(strip, nullptr, this, nullptr);

        // Without cancelling, every time becomes a frame, in order.
        video.setVideoWithURL(m_tenSeconds);
        QTRY_VERIFY_WITH_TIMEOUT(video.isVisible(), 10000);
        // Return starts extraction like the Load button.
        QTest::keyClick(&video, Qt::Key_Return);
        QVERIFY(finished.wait(20000));
        QCOMPARE(project().photoCount(), 3 + 10);
        // The tenth frame of the second run is the movie's last frame, 99.
        QCOMPARE(ZGTestMovieFrameOf(project().itemAtIndex(12)->cgimage(), 100), 99);
    }

    void aBrokenMovieIsReportedAndAddsNothing()
    {
        ZGMainWindowController window;
        window.show();
        QFile broken(m_dir.filePath("broken.mp4"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // 4096 bytes of 'x' carry no movie container, so opening must fail.
        broken.write(QByteArray(4096, 'x'));
        broken.close();
        // Collects the text of each alert raised while it exists, so the expected message can be
        // compared.
        ZGAlertAnswerer answerer;
        window.openFiles({QUrl::fromLocalFile(broken.fileName())});
        QTRY_COMPARE(answerer.texts, QStringList{ZGLocalizedString("VideoCannotOpen").arg("broken.mp4")});
        QVERIFY(!window.videoWC()->isVisible());
        // Nothing is added to the project when the movie cannot be opened.
        QCOMPARE(project().photoCount(), 0);
    }
};

ZG_TEST_MAIN(TestVideo)
#include "tst_video.moc"
