/*
 * Tests the preview widget and the animated view. The preview part covers canvas layout and scale,
 * moving overlays on a new canvas size, drawing overlays on the frames of their range, playback
 * timing and order, stopping, dropping a hidden selection, decoding off the UI thread, and
 * repainting after model edits. Playback reads a shared fake clock that moves only through
 * advance(), and RecordingDelegate collects the frame indices that playback announces. init resets
 * the singletons and the clock before each test; cleanup destroys the preview before emptying them
 * again. The animated-view tests build tiny GIFs in memory and step them by calling the timer
 * handler directly.
 */
#include "ZGTestMain.h"

#include "Canvas/ZGCanvas.h"
#include "Model/ZGDataManager.h"
#include "Model/ZGProjectChanged.h"
#include "Overlays/ZGImage.h"
#include "Overlays/ZGOverlayManager.h"
#include "Overlays/ZGText.h"
#include "Overlays/ZGTextAttributes.h"
#include "Preview/ZGAnimatedView.h"
#include "Preview/ZGCanvasView.h"
#include "Preview/ZGOverlaysView.h"
#include "Preview/ZGPreview.h"
#include "Preview/ZGPreviewDelegate.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>

namespace {

// Nanoseconds in a second; the fake clock counts in nanoseconds.
constexpr qint64 kSecond = 1000000000;
// The colour shown where no canvas or overlay is painted; the pixel checks use it.
const QColor kBackground(62, 62, 64);

// Records the frames playback announces.
class RecordingDelegate : public ZGPreviewDelegate
{
public:
    void previewDidStopAnimation() override {}
    void previewDragAndDropWithURLs(const QList<QUrl> &) override {}
    void previewDragMovieWithURL(const QUrl &) override {}
    void previewTextSelectionChanged() override {}
    // Only frame announcements are recorded; the other callbacks do nothing.
    void previewShowFrameAtIndex(qint64 index) override { shown.append(index); }

    QList<qint64> shown;
};

QImage solid(QSize size, const QColor &colour)
{
    // Premultiplied ARGB filled with a single colour, used for frames and stickers.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// A 1 x 1 GIF whose frames show palette entries 0 (red), 1 (green), 2 (blue) in the
// order given, each for delay hundredths, with a NETSCAPE2.0 loop count.
QByteArray tinyGif(const QList<int> &frames, int loops, int delay = 10)
{
    QByteArray gif("GIF89a");
    gif += QByteArray::fromHex("01000100" "81" "00" "00");        // 1 x 1, 4-entry global palette
    gif += QByteArray::fromHex("ff0000" "00ff00" "0000ff" "000000");
    gif += QByteArray::fromHex("21ff0b") + "NETSCAPE2.0" + QByteArray::fromHex("0301");
    // The loop count goes out as two bytes, low byte first: loops 2 gives 2 then 0.
    gif += char(loops & 0xff);
    gif += char(loops >> 8);
    gif += char(0);
    // Each entry adds one graphic-control block and one image.
    for (const int entry : frames) {
        gif += QByteArray::fromHex("21f904" "00");                // graphic control: no disposal
        // The delay is also written low byte first.
        gif += char(delay & 0xff);
        gif += char(delay >> 8);
        gif += QByteArray::fromHex("0000");
        gif += QByteArray::fromHex("2c" "00000000" "01000100" "00"); // image at 0,0 of 1 x 1
        // LZW, code size 2: clear (4), the entry, end (5) in three 3-bit codes.
        const int bits = 4 | (entry << 3) | (5 << 6);
        gif += QByteArray::fromHex("0202");
        gif += char(bits & 0xff);
        gif += char(bits >> 8);
        gif += char(0);
    }
    return gif + QByteArray::fromHex("3b");
}

} // namespace

// Each test builds its own preview with makePreview; init and cleanup reset the shared data and
// overlay managers around it.
class PreviewTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void layout_data();
    void layout();
    void newCanvasSizeKeepsOverlayCentres();
    void overlaysDrawnAtThePreviewScaleOnTheirFrames();
    void playingOrderAfterAPause_data();
    void playingOrderAfterAPause();
    void stoppedPlaybackStaysStill();
    void hiddenSelectionIsDropped();
    void framesFromFilesAreDecodedOffTheUIThread();
    void modelEditsRepaintThePreviewByThemselves();

    void animatedViewPlaysItsLoops();
    void animatedViewPlacesAndClears();

private:
    // A shown preview of the given size with a clock that moves only when told.
    void makePreview(QSize size);
    void addFrames(int count);
    // Moves the fake clock and polls playback at once, so any due step happens within this call.
    void advance(qint64 nanoseconds)
    {
        *m_time += nanoseconds;
        m_preview->playback().poll();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<ZGPreview> m_preview;
    RecordingDelegate m_delegate;
    // Held through a shared_ptr; the clock lambda keeps its own copy, so the value it reads stays
    // valid for as long as the preview holds the lambda.
    std::shared_ptr<qint64> m_time = std::make_shared<qint64>(0);
};

void PreviewTest::init()
{
    ZGDataManager &project = ZGDataManager::dataManager();
    project.removeAllPhotos();
    // Defaults for every test: a 400 x 300 canvas, stretch sizing, a 0.5 s delay per frame and
    // normal order.
    project.setFrameSize(QSizeF(400, 300));
    project.setSizeMode(ZGSizeModeStretch);
    project.setFrameMode(ZGFrameModeDelay);
    project.setFrameDelay(0.5);
    project.setSeqType(ZGSeqTypeNormal);
    ZGOverlayManager::overlayManager().removeAllOverlays();
    m_delegate.shown.clear();
    *m_time = 0;
}

void PreviewTest::cleanup()
{
    // The preview is destroyed before the managers it draws from are emptied.
    m_preview.reset();
    ZGOverlayManager::overlayManager().removeAllOverlays();
    ZGDataManager::dataManager().removeAllPhotos();
}

void PreviewTest::makePreview(QSize size)
{
    m_preview = std::make_unique<ZGPreview>();
    m_preview->setDelegate(&m_delegate);
    const std::shared_ptr<qint64> time = m_time;
    // The clock returns the stored value, so time never moves by itself.
    m_preview->playback().setClock([time] { return *time; });
    m_preview->resize(size);
    m_preview->show();
    // Waiting for exposure means geometry and painting are real before the test looks.
    QVERIFY(QTest::qWaitForWindowExposed(m_preview.get()));
}

void PreviewTest::addFrames(int count)
{
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    for (int i = 0; i < count; ++i) {
        ZGDataManager::dataManager().addItem(
            ZGImageBrowserItem::forPictureOfFile(QStringLiteral("/frames.gif"), i + 1, solid(QSize(8, 6), colours[i % 4])));
    }
}

void PreviewTest::layout_data()
{
    QTest::addColumn<QSize>("preview");
    QTest::addColumn<QSizeF>("canvas");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QRect>("canvasView");

    // 616 minus a 16 margin on each side leaves 584; scale = min(584/1000, 584/500) = 0.584,
    // giving 584 x 292 centred at y = (616 - 292) / 2 = 162.
    QTest::newRow("wide canvas scaled down") << QSize(616, 616) << QSizeF(1000, 500) << 0.584 << QRect(16, 162, 584, 292);
    // A canvas that fits is not enlarged: scale 1, centred at ((616 - 400) / 2, (616 - 300) / 2) =
    // (108, 158).
    QTest::newRow("small canvas at its own size") << QSize(616, 616) << QSizeF(400, 300) << 1.0 << QRect(108, 158, 400, 300);
    QTest::newRow("canvas exactly the content area") << QSize(616, 616) << QSizeF(584, 584) << 1.0 << QRect(16, 16, 584, 584);
    // The content area is 584 x 384; scale = min(584/300, 384/800) = 0.48, giving 144 x 384 at x =
    // (616 - 144) / 2 = 236.
    QTest::newRow("tall canvas limited by height") << QSize(616, 416) << QSizeF(300, 800) << 0.48 << QRect(236, 16, 144, 384);
    // Too narrow for the margins, so the whole 30-pixel width is used: scale 30/360, giving 30 x
    // 20 at y = (200 - 20) / 2 = 90.
    QTest::newRow("narrow preview uses its whole bounds") << QSize(30, 200) << QSizeF(360, 240) << 30.0 / 360 << QRect(0, 90, 30, 20);
}

void PreviewTest::layout()
{
    QFETCH(QSize, preview);
    QFETCH(QSizeF, canvas);
    QFETCH(qreal, scale);
    QFETCH(QRect, canvasView);

    ZGDataManager::dataManager().setFrameSize(canvas);
    // Shown at another size first, so the layout is checked after a resize and not only on first
    // show.
    makePreview(QSize(900, 700));
    m_preview->resize(preview);
    QTRY_COMPARE(m_preview->size(), preview);

    QCOMPARE(m_preview->canvasView()->geometry(), canvasView);
    QCOMPARE(m_preview->canvas().previewRect(), QRectF(0, 0, canvasView.width(), canvasView.height()));
    QCOMPARE(m_preview->overlaysView()->geometry(), QRect(QPoint(0, 0), preview));
    // The overlays view covers the whole preview, so its render frame equals the canvas view's
    // geometry.
    QCOMPARE(m_preview->overlaysView()->renderFrame(), QRectF(canvasView));
    QCOMPARE(m_preview->overlaysView()->scaleSize(), QSizeF(scale, scale));
}

void PreviewTest::newCanvasSizeKeepsOverlayCentres()
{
    makePreview(QSize(616, 616));
    auto overlay = std::make_shared<ZGImage>(m_dir.filePath(QStringLiteral("none.png")));
    overlay->setFrame(QRectF(100, 100, 50, 20));
    ZGOverlayManager::overlayManager().addOverlay(overlay);
    ZGSetProjectChanged(false);

    m_preview->chooseNewSize(QSizeF(800, 300));

    // Centres scale with the canvas: width 400 to 800 doubles the old centre x of 125 to 250, so x
    // = 250 - 25 = 225; the height is unchanged, so y stays.
    QCOMPARE(overlay->frame(), QRectF(225, 100, 50, 20));
    QCOMPARE(ZGDataManager::dataManager().frameSize(), QSizeF(800, 300));
    QVERIFY(ZGProjectChanged());
    // 800 x 300 in the 584 x 584 content area: scale 0.73, and the preview frame follows.
    QCOMPARE(overlay->previewFrame(), QRectF(225 * 0.73, 100 * 0.73, 50 * 0.73, 20 * 0.73));
}

// A 1000 x 500 canvas at scale 0.584 from (16, 162): a sticker covering canvas pixels
// (500, 250) to (600, 350) lands on (308, 308) to (366.4, 366.4) in the preview,
// only on the frames of its range, and is cut at the canvas's edge.
void PreviewTest::overlaysDrawnAtThePreviewScaleOnTheirFrames()
{
    ZGDataManager::dataManager().setFrameSize(QSizeF(1000, 500));
    addFrames(2);
    const QString path = m_dir.filePath(QStringLiteral("sticker.png"));
    QVERIFY(solid(QSize(20, 20), Qt::magenta).save(path));
    auto inside = std::make_shared<ZGImage>(path);
    inside->setFrame(QRectF(500, 250, 100, 100));
    // An end of 1 keeps the sticker to the first frame.
    inside->setEnd(1);
    auto overhanging = std::make_shared<ZGImage>(path);
    overhanging->setFrame(QRectF(-50, 0, 100, 100));
    ZGOverlayManager::overlayManager().addOverlay(inside);
    ZGOverlayManager::overlayManager().addOverlay(overhanging);

    makePreview(QSize(616, 616));
    m_preview->showFrameAtIndex(0);
    QImage shot = m_preview->grab().toImage();
    // (320, 320) is inside the sticker; (370, 320) lies past 366.4 and shows the red first frame.
    QCOMPARE(shot.pixelColor(320, 320), QColor(Qt::magenta));
    QCOMPARE(shot.pixelColor(370, 320), QColor(Qt::red));
    // (20, 170) maps to canvas pixel (6.8, 13.7), inside the overhanging sticker; (10, 170) lies
    // left of the canvas's edge at 16 and shows background.
    QCOMPARE(shot.pixelColor(20, 170), QColor(Qt::magenta));
    QCOMPARE(shot.pixelColor(10, 170), kBackground);

    m_preview->showFrameAtIndex(1);
    shot = m_preview->grab().toImage();
    // On the second frame only the overhanging sticker, which has no end set, is still drawn.
    QCOMPARE(shot.pixelColor(320, 320), QColor(Qt::green));
    QCOMPARE(shot.pixelColor(20, 170), QColor(Qt::magenta));

    // No frame shown: the background and overlays of no frame.
    m_preview->showFrameAtIndex(std::numeric_limits<qint64>::max());
    shot = m_preview->grab().toImage();
    QCOMPARE(shot.pixelColor(320, 320), kBackground);
}

void PreviewTest::playingOrderAfterAPause_data()
{
    QTest::addColumn<quint64>("seqType");
    QTest::addColumn<QList<qint64>>("order");
    // Both orders first announce frame 1; normal then counts up and wraps, reverse counts down and
    // wraps.
    QTest::newRow("normal") << quint64(ZGSeqTypeNormal) << QList<qint64>{1, 2, 0, 1};
    QTest::newRow("reverse") << quint64(ZGSeqTypeReverse) << QList<qint64>{1, 0, 2, 1};
}

// Three frames, delay 0.5 s, started long after the last step: the frame after the
// start one shows at once, then one every half second measured from the previous
// step, so a late step is not made up.
void PreviewTest::playingOrderAfterAPause()
{
    QFETCH(quint64, seqType);
    QFETCH(QList<qint64>, order);
    ZGDataManager::dataManager().setSeqType(ZGSeqType(seqType));
    addFrames(3);
    makePreview(QSize(616, 616));
    QSignalSpy steps(m_preview.get(), &ZGPreview::frameStepped);

    *m_time = 100 * kSecond;
    m_preview->beginAnimation();
    QVERIFY(m_preview->isAnimating());
    // QTRY because the first step is announced from the event loop rather than inside
    // beginAnimation.
    QTRY_COMPARE(m_delegate.shown, QList<qint64>{order[0]});
    QCOMPARE(m_preview->currentFrameIndex(), order[0]);
    QCOMPARE(m_preview->canvas().frameIndex(), order[0]);
    QCOMPARE(m_preview->overlaysView()->frameIdx(), order[0]);

    // Counting from the start at 100 s: 0.4 s is not yet due; 0.5 s is.
    advance(kSecond * 4 / 10);
    QCOMPARE(m_delegate.shown.size(), 1);
    advance(kSecond / 10);
    QCOMPARE(m_delegate.shown, (QList<qint64>{order[0], order[1]}));

    // Late by 0.4 s: the next step is still a whole delay after this one.
    advance(kSecond * 9 / 10);
    // The third step falls at 1.4 s, 0.4 s late; at 1.6 s the next one, due at 1.9 s, has not
    // come.
    advance(kSecond * 2 / 10);
    QCOMPARE(m_delegate.shown, (QList<qint64>{order[0], order[1], order[2]}));
    // At 1.9 s the fourth step shows.
    advance(kSecond * 3 / 10);
    QCOMPARE(m_delegate.shown, order);

    // The timer alone steps nothing while the clock stands still.
    QTest::qWait(150);
    QCOMPARE(m_delegate.shown, order);
    QCOMPARE(steps.size(), order.size());
    // The signal's second argument is the clock time of the step, here 100 s plus 1.9 s.
    QCOMPARE(steps.last().at(1).toLongLong(), *m_time);
}

void PreviewTest::stoppedPlaybackStaysStill()
{
    addFrames(3);
    makePreview(QSize(616, 616));
    m_preview->beginAnimation();
    advance(kSecond);
    // One second is two delays, yet only one step is announced: missed steps are not made up.
    QCOMPARE(m_delegate.shown, QList<qint64>{1});

    m_preview->stopAnimation();
    QVERIFY(!m_preview->isAnimating());
    advance(kSecond / 5);
    QTest::qWait(50);
    QCOMPARE(m_delegate.shown, QList<qint64>{1});
    // Stopping keeps the frame last shown.
    QCOMPARE(m_preview->currentFrameIndex(), 1);

    // Started again within the delay of the last step: nothing until it has passed.
    m_preview->beginAnimation();
    // Restarting goes back to frame 0, but the last step was at 1.0 s and the clock reads 1.2 s.
    QCOMPARE(m_preview->currentFrameIndex(), 0);
    QTest::qWait(50);
    QCOMPARE(m_delegate.shown, QList<qint64>{1});
    advance(kSecond * 3 / 10);
    // At 1.5 s a whole delay has passed since that step, and frame 1 is announced again.
    QCOMPARE(m_delegate.shown, (QList<qint64>{1, 1}));

    m_preview->stopAnimation();
    advance(10 * kSecond);
    QTest::qWait(50);
    QCOMPARE(m_delegate.shown, (QList<qint64>{1, 1}));
}

// The overlay shows in frame 1 only: stepping or jumping off it drops the selection.
void PreviewTest::hiddenSelectionIsDropped()
{
    addFrames(3);
    makePreview(QSize(616, 616));
    auto overlay = std::make_shared<ZGImage>(m_dir.filePath(QStringLiteral("none.png")));
    // A start and end of 2 make the overlay visible at index 1 only.
    overlay->setStart(2);
    overlay->setEnd(2);
    ZGOverlayManager::overlayManager().addOverlay(overlay);
    qRegisterMetaType<ZGOverlay *>();
    QSignalSpy selection(&ZGOverlayManager::overlayManager(), &ZGOverlayManager::selectionChanged);

    m_preview->showFrameAtIndex(1);
    m_preview->setEditingOverlay(overlay);
    QVERIFY(overlay->isSelected());
    m_preview->showFrameAtIndex(0);
    QVERIFY(!m_preview->editingOverlay());
    QVERIFY(!overlay->isSelected());

    m_preview->setEditingOverlay(overlay);
    m_preview->beginAnimation();
    advance(kSecond / 2);
    QCOMPARE(m_delegate.shown, QList<qint64>{1});
    QCOMPARE(m_preview->editingOverlay(), overlay);
    advance(kSecond / 2);
    QCOMPARE(m_delegate.shown, (QList<qint64>{1, 2}));
    QVERIFY(!m_preview->editingOverlay());
    QVERIFY(!overlay->isSelected());
    // Four selection changes: selected, dropped on the jump, selected again, dropped on the step.
    QCOMPARE(selection.size(), 4);
    QCOMPARE(selection.first().at(0).value<ZGOverlay *>(), overlay.get());
    QCOMPARE(selection.last().at(0).value<ZGOverlay *>(), nullptr);
}

// Painting never waits for a decode: a frame read from a file shows once a worker
// has decoded it, and until then the picture drawn before stays.
void PreviewTest::framesFromFilesAreDecodedOffTheUIThread()
{
    makePreview(QSize(616, 616));
    ZGDataManager &project = ZGDataManager::dataManager();
    const std::pair<const char *, QColor> files[] = {{"red.png", Qt::red}, {"green.png", Qt::green}};
    for (const auto &[name, colour] : files) {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        QVERIFY(solid(QSize(8, 6), colour).save(path));
        project.addItem(ZGImageBrowserItem::forFile(path));
    }
    const QPoint inside(320, 320);
    // The first frame has nothing painted before it, so it starts as background; the second first
    // shows the red left from the first frame.
    const QColor before[] = {kBackground, Qt::red};
    for (int i = 0; i < 2; ++i) {
        m_preview->showFrameAtIndex(i);
        QCOMPARE(m_preview->grab().toImage().pixelColor(inside), before[i]);
        QTRY_COMPARE(m_preview->grab().toImage().pixelColor(inside), files[i].second);
        // Once shown, the decoded picture is kept in the project.
        QVERIFY(project.decodedPictureAtIndex(i).has_value());
    }
}

// How many pixels of the area are close to the colour.
static int pixelsNear(const QImage &shot, const QRect &area, const QColor &colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // A pixel counts when its summed channel differences are under 40; the comparison adds
            // 1 or 0.
            count += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                         + std::abs(c.blue() - colour.blue()) < 40;
        }
    return count;
}

// Nobody tells the preview of these edits: the overlays announce them, and what is
// on screen follows (the overlay layer is kept between paints, so a view that missed
// the change would show the old picture).
void PreviewTest::modelEditsRepaintThePreviewByThemselves()
{
    addFrames(1);
    auto text = std::make_shared<ZGText>(QStringLiteral("WWW"), QSizeF(400, 300));
    ZGOverlayManager::overlayManager().addOverlay(text);
    // 432 x 332 minus a 16 margin on each side leaves exactly 400 x 300.
    makePreview(QSize(432, 332)); // scale 1: canvas at (16, 16)
    const QRect area = text->frame().translated(16, 16).toAlignedRect();
    QImage shot = m_preview->grab().toImage();
    QVERIFY(pixelsNear(shot, area, Qt::white) > 50);
    QCOMPARE(pixelsNear(shot, area, Qt::blue), 0);

    // Colours the three characters of "WWW"; only the overlay's own change signal can bring this
    // to the screen.
    ZGApplyTextFillColor(text->textStorage(), {0, 3}, Qt::blue);
    shot = m_preview->grab().toImage();
    QVERIFY(pixelsNear(shot, area, Qt::blue) > 50);
    QCOMPARE(pixelsNear(shot, area, Qt::white), 0);

    ZGOverlayManager::overlayManager().removeOverlay(text.get());
    // After removal the caption's area holds no blue.
    QCOMPARE(pixelsNear(m_preview->grab().toImage(), area, Qt::blue), 0);
}

void PreviewTest::animatedViewPlaysItsLoops()
{
    const QString path = m_dir.filePath(QStringLiteral("twice.gif"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(tinyGif({0, 1, 2}, 2));
    file.close();

    ZGAnimatedView view;
    view.resize(100, 100);
    // Each timer call below advances one frame, so the test does not wait on real time.
    view.setImage(path, 1000);
    QCOMPARE(view.totalImageFrames(), quint64(3));
    QCOMPARE(view.animationLoopCount(), qint64(2));
    QVERIFY(view.isAnimating());
    QCOMPARE(view.shownImage().pixelColor(0, 0), QColor(Qt::red));

    // Three plays: the first and two loops more; then the last frame stays.
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    // Steps 1 to 8 run frames 1, 2, 0, 1, 2, 0, 1, 2: three plays of three frames.
    for (int step = 1; step < 9; ++step) {
        view.imageAnimationTimerFired();
        QCOMPARE(view.currentImageFrame(), quint64(step % 3));
        QCOMPARE(view.shownImage().pixelColor(0, 0), colours[step % 3]);
    }
    QCOMPARE(view.currentLoopCount(), qint64(2));
    // Further timer calls past the last loop leave the last frame showing and stop the animation.
    view.imageAnimationTimerFired();
    view.imageAnimationTimerFired();
    QCOMPARE(view.shownImage().pixelColor(0, 0), QColor(Qt::blue));
    QCOMPARE(view.currentImageFrame(), quint64(2));
    QVERIFY(!view.isAnimating());

    // The same file again changes nothing; another starts over.
    view.setImage(path);
    QVERIFY(!view.isAnimating());
    const QString endless = m_dir.filePath(QStringLiteral("endless.gif"));
    QFile other(endless);
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write(tinyGif({2, 0}, 0, 7));
    other.close();
    view.setImage(endless);
    QCOMPARE(view.animationLoopCount(), qint64(0));
    QVERIFY(view.isAnimating());
    // Two frames with a loop count of 0 keep playing: 20 calls make 10 loops and end on entry 2,
    // blue.
    for (int step = 0; step < 20; ++step)
        view.imageAnimationTimerFired();
    QVERIFY(view.isAnimating());
    QCOMPARE(view.currentLoopCount(), qint64(10));
    QCOMPARE(view.shownImage().pixelColor(0, 0), QColor(Qt::blue));
}

void PreviewTest::animatedViewPlacesAndClears()
{
    const QString still = m_dir.filePath(QStringLiteral("wide.png"));
    QVERIFY(solid(QSize(400, 100), Qt::red).save(still));
    const QString small = m_dir.filePath(QStringLiteral("small.png"));
    QVERIFY(solid(QSize(50, 20), Qt::red).save(small));

    ZGAnimatedView view;
    view.resize(200, 200);
    view.setImage(still);
    QVERIFY(!view.isAnimating());
    QCOMPARE(view.totalImageFrames(), quint64(1));
    // 200 minus an 8 margin on each side leaves 184: the 400 x 100 picture scales by 0.46 to 184 x
    // 46 and is centred at y = (200 - 46) / 2 = 77.
    QCOMPARE(view.imageFrame(), QRectF(8, 77, 184, 46));
    view.setImage(small);
    // A picture that fits is not enlarged: it is centred at ((200 - 50) / 2, (200 - 20) / 2).
    QCOMPARE(view.imageFrame(), QRectF(75, 90, 50, 20));
    view.resize(300, 100);
    // A resize centres it again: ((300 - 50) / 2, (100 - 20) / 2) = (125, 40).
    QCOMPARE(view.imageFrame(), QRectF(125, 40, 50, 20));

    // An empty path clears the picture and its frame.
    view.setImage(QString());
    QVERIFY(view.shownImage().isNull());
    QVERIFY(view.imageFrame().isNull());
    // A missing file shows nothing and does not animate.
    view.setImage(m_dir.filePath(QStringLiteral("missing.gif")));
    QVERIFY(view.shownImage().isNull());
    QVERIFY(!view.isAnimating());
}

ZG_TEST_MAIN(PreviewTest)
#include "tst_preview.moc"
