/*
 * Tests that the GIF writer turns a project of pictures, overlays and effects into a GIF file, and
 * runs each test once per encoder: the bool parameter picks the optimized encoder when true and
 * the plain one when false. Each test builds a ZGGifProject from the fixture's data manager,
 * filter manager and overlay manager. It writes the project with ZGGifWriter or ZGSaveProjectGif,
 * then decodes the file with the test-support decoder to check frame count, order, pixels, delays
 * and screen size. The pipeline subclass replaces file decoding with a counting decoder, so tests
 * can see how much work is done ahead and after a cancel.
 */
#include "Canvas/ZGFrameComposition.h"
#include "Effects/ZGFilterManager.h"
#include "Export/ZGGifWriter.h"
#include "Export/ZGOptimizedGifEncoder.h"
#include "Export/ZGPlainGifEncoder.h"
#include "Model/ZGDataManager.h"
#include "Overlays/ZGImage.h"
#include "Overlays/ZGOverlayManager.h"
#include "Overlays/ZGText.h"
#include "Overlays/ZGTextAttributes.h"
#include "Platform/ZGPreferences.h"
#include "Platform/ZGServices.h"
#include "Platform/ZGUserDefaults.h"
#include "ZGGifTestSupport.h"
#include "ZGTestFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QSemaphore>
#include <QThread>
#include <QtConcurrent>
#include <atomic>
#include <gtest/gtest.h>

namespace {

// A project of three solid frames (red, green, blue) on a 40 x 30 canvas.
class ZGGifWriterTest : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        // Defaults go into the ini-backed store before the data manager is built on that store.
        ZGRegisterDefaults(&m_store);
        m_project = std::make_unique<ZGDataManager>(&m_store);
        m_project->setFrameSize(QSizeF(40, 30));
        m_project->setSizeMode(ZGSizeModeStretch);
        m_project->setOptimized(GetParam());
        for (const auto &[name, colour] : {std::pair{"a.png", QColor(Qt::red)}, {"b.png", QColor(Qt::green)},
                                           {"c.png", QColor(Qt::blue)}}) {
            // 16 x 12 has the same 4:3 ratio as the 40 x 30 canvas, so a stretched or fitted
            // picture covers every canvas pixel.
            ASSERT_TRUE(ZGWriteSolidImage(m_dir.filePath(name), QSize(16, 12), colour));
            m_project->addItem(ZGImageBrowserItem::forFile(m_dir.filePath(name)));
        }
    }

    ZGGifProject gifProject(const QString &catalogue = QString())
    {
        // An empty catalogue falls back to a path under the temporary folder that these tests do
        // not create.
        ZGFilterManager filters(catalogue.isEmpty() ? m_dir.filePath("no-effects") : catalogue);
        return ZGGifProject::fromProject(*m_project, filters, m_overlays);
    }

    ZGDecodedGif writeAndDecode(const ZGGifProject &project)
    {
        const QString out = m_dir.filePath("out.gif");
        ZGGifWriter writer(project);
        // EXPECT rather than ASSERT, because gtest's fatal assertions only work in functions
        // returning void; a failed write still yields a decode result that the caller's checks
        // reject.
        EXPECT_TRUE(writer.write(out).ok());
        return ZGDecodeGif(out);
    }

    QTemporaryDir m_dir;
    ZGUserDefaults m_store{m_dir.filePath("prefs.ini")};
    std::unique_ptr<ZGDataManager> m_project;
    ZGOverlayManager m_overlays;
};

QRgb centre(const ZGDecodedFrame &frame)
{
    // For the 40 x 30 canvas this reads pixel (20, 15).
    return frame.image.pixel(frame.image.width() / 2, frame.image.height() / 2);
}

bool near(QRgb a, QColor b)
{
    // Each colour channel may differ by up to 23, which leaves room for palette quantisation and
    // dithering; alpha is not compared.
    return std::abs(qRed(a) - b.red()) < 24 && std::abs(qGreen(a) - b.green()) < 24
        && std::abs(qBlue(a) - b.blue()) < 24;
}

} // namespace

TEST_P(ZGGifWriterTest, ReverseOrderAndOverlayRangesFollowTheFrames)
{
    // Sequence type 1 gives reverse playback here, as the decoded order blue, green, red shows.
    m_project->setSeqType(1);
    ASSERT_TRUE(ZGWriteSolidImage(m_dir.filePath("sticker.png"), QSize(10, 10), Qt::yellow));
    auto sticker = std::make_shared<ZGImage>(m_dir.filePath("sticker.png"));
    sticker->setFrame(QRectF(0, 0, 10, 10));
    sticker->setStart(1);
    sticker->setEnd(1); // the first frame only: the last one played in reverse
    m_overlays.addOverlay(sticker);

    const ZGDecodedGif gif = writeAndDecode(gifProject());
    ASSERT_TRUE(gif.ok);
    ASSERT_EQ(gif.frames.size(), 3);
    EXPECT_EQ(gif.screenSize, QSize(40, 30));
    // A decoded loop count of 0 means the GIF repeats without end.
    EXPECT_EQ(gif.loopCount, 0);
    EXPECT_TRUE(near(centre(gif.frames[0]), Qt::blue));
    EXPECT_TRUE(near(centre(gif.frames[1]), Qt::green));
    EXPECT_TRUE(near(centre(gif.frames[2]), Qt::red));
    // Yellow appears only in the third GIF frame, the red picture, so the sticker's range follows
    // the picture and not the playing position.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(near(gif.frames[i].image.pixel(3, 3), Qt::yellow), i == 2) << i;
    for (const ZGDecodedFrame &frame : gif.frames)
        EXPECT_EQ(frame.delay, 10);
}

TEST_P(ZGGifWriterTest, UndecodableFramesAreLeftOutAndUnpaintedPixelsStayTransparent)
{
    // The missing file sits between the first two pictures; only three frames come out, so it is
    // dropped rather than written as an empty frame.
    m_project->insertItem(ZGImageBrowserItem::forFile(m_dir.filePath("missing.png")), 1);
    m_project->setSizeMode(ZGSizeModeFit);
    m_project->setFillColor(Qt::transparent);
    const ZGDecodedGif gif = writeAndDecode(gifProject());
    ASSERT_TRUE(gif.ok);
    ASSERT_EQ(gif.frames.size(), 3);
    // 16 x 12 fitted into 40 x 30 fills it exactly; a square picture would leave bars.
    ASSERT_TRUE(ZGWriteSolidImage(m_dir.filePath("square.png"), QSize(10, 10), Qt::red));
    m_project->removeAllPhotos();
    m_project->addItem(ZGImageBrowserItem::forFile(m_dir.filePath("square.png")));
    const ZGDecodedGif bars = writeAndDecode(gifProject());
    ASSERT_EQ(bars.frames.size(), 1);
    // A 10 x 10 square fitted into 40 x 30 scales by 3 to 30 x 30, leaving 10 columns of bars
    // beside it; x = 1 lies in a bar, so alpha 0 shows the transparent fill survives.
    EXPECT_EQ(qAlpha(bars.frames[0].image.pixel(1, 15)), 0);
    EXPECT_TRUE(near(centre(bars.frames[0]), Qt::red));
}

// A GIF stores its screen size in 16 bits, and ImageMagick takes sides up to its
// policy's (smaller) limit: the widest and tallest canvas an encoder takes is written,
// one pixel more is refused with the reason and nothing is left behind.
TEST_P(ZGGifWriterTest, CanvasesUpToTheLargestAnEncoderTakesAreWrittenAndLargerOnesRefused)
{
    // The plain encoder is bounded only by the GIF's 16-bit side; the optimized one reports its
    // own smaller limit.
    const QSize largest = GetParam() ? ZGOptimizedGifLargestCanvas() : QSize(kZGGifMaxSide, kZGGifMaxSide);
    ASSERT_GE(largest.width(), 10000); // the command line's largest canvas
    ASSERT_GE(largest.height(), 10000);
    const QString out = m_dir.filePath("edge.gif");
    // Each side is pushed to its limit while the other stays 2 pixels, which keeps the file small.
    for (const QSize size : {QSize(largest.width(), 2), QSize(2, largest.height())}) {
        m_project->setFrameSize(size);
        ZGGifWriter writer(gifProject());
        ASSERT_TRUE(writer.write(out).ok()) << size.width() << " x " << size.height();
        EXPECT_EQ(ZGDecodeGif(out).screenSize, size);
    }
    // Removing the file first lets the exists checks below prove that a refused write creates
    // nothing.
    QFile::remove(out);
    // The message names both limits; for example, a 12000 by 12000 limit reads "12000 × 12000
    // pixels at most".
    const QString most = QStringLiteral("%1 × %2 pixels at most").arg(largest.width()).arg(largest.height());
    for (const QSize size : {QSize(largest.width() + 1, 2), QSize(2, largest.height() + 1)}) {
        m_project->setFrameSize(size);
        ZGGifWriter writer(gifProject());
        const ZGGifResult result = writer.write(out);
        EXPECT_EQ(result.status, ZGGifResult::Failed) << size.width() << " x " << size.height();
        EXPECT_TRUE(result.error.contains(most)) << result.error.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
    // A side far beyond any int is refused with the format's own 65535 limit on both encoders, not
    // the encoder's smaller one.
    m_project->setFrameSize(QSizeF(1e12, 1e12));
    ZGGifWriter writer(gifProject());
    const ZGGifResult result = writer.write(out);
    EXPECT_TRUE(result.error.contains("65535 × 65535 pixels at most")) << result.error.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

TEST_P(ZGGifWriterTest, TheEffectTouchesThePicturesOnly)
{
    const QString catalogue = m_dir.filePath("effects");
    QDir().mkpath(catalogue);
    // The effects folder exists but starts empty; saturation 0 is the only effect set.
    ZGFilterManager filters(catalogue);
    filters.setSaturation(0);
    m_project->setSizeMode(ZGSizeModeFit);
    m_project->setFillColor(Qt::blue);
    ASSERT_TRUE(ZGWriteSolidImage(m_dir.filePath("square.png"), QSize(10, 10), Qt::red));
    m_project->removeAllPhotos();
    m_project->addItem(ZGImageBrowserItem::forFile(m_dir.filePath("square.png")));

    const ZGDecodedGif gif = writeAndDecode(ZGGifProject::fromProject(*m_project, filters, m_overlays));
    ASSERT_EQ(gif.frames.size(), 1);
    const QRgb picture = centre(gif.frames[0]);
    // Grey means equal channels, so red and green must end within 8 of each other.
    EXPECT_LT(std::abs(qRed(picture) - qGreen(picture)), 8) << "saturation 0 makes the picture grey";
    // (1, 15) lies in the left fill bar, as worked out in the transparency test above, so it must
    // keep the unfiltered blue.
    EXPECT_TRUE(near(gif.frames[0].image.pixel(1, 15), Qt::blue)) << "the fill colour is not filtered";
}

TEST_P(ZGGifWriterTest, SavingRecordsTheFileAndCancellingLeavesNothing)
{
    // The folder is emptied so the entry-list checks below see only what these saves leave.
    QDir(ZGTemporaryGifsFolder()).removeRecursively();
    const ZGGifWriteResult saved = ZGSaveProjectGif(gifProject());
    ASSERT_TRUE(saved.result.ok());
    EXPECT_EQ(saved.path, ZGTemporaryGifsFolder() + "/temporary.gif");
    EXPECT_EQ(m_project->gifPath(), saved.path);
    EXPECT_EQ(ZGDecodeGif(saved.path).frames.size(), 3);

    // Returning false at the first progress report cancels the save.
    const ZGGifWriteResult cancelled = ZGSaveProjectGif(gifProject(), [](ZGGifStage, double) { return false; });
    EXPECT_EQ(cancelled.result.status, ZGGifResult::Cancelled);
    // A cancelled save clears the project's recorded GIF path, and the folder gains no extra file.
    EXPECT_TRUE(m_project->gifPath().isEmpty());
    EXPECT_EQ(QDir(ZGTemporaryGifsFolder()).entryList(QDir::Files), QStringList{"temporary.gif"});

    m_project->removeAllPhotos();
    // With no pictures left, the save fails and the folder still holds only temporary.gif.
    const ZGGifWriteResult empty = ZGSaveProjectGif(gifProject());
    EXPECT_EQ(empty.result.status, ZGGifResult::Failed);
    EXPECT_EQ(QDir(ZGTemporaryGifsFolder()).entryList(QDir::Files), QStringList{"temporary.gif"});
}

// Frames made up of count pictures, each a solid grey of its own, decoded by a
// counting decoder instead of from files.
class ZGGifWriterPipelineTest : public ZGGifWriterTest
{
protected:
    void useMadeUpFrames(int count)
    {
        m_project->removeAllPhotos();
        m_project->setPictureDecoder([this](const QString &path) {
            // Counted atomically, so decodes made from several threads all add up.
            ++m_decodes;
            QImage picture(16, 12, QImage::Format_ARGB32_Premultiplied);
            // The level comes from the digits after the first character: "f7" gives 35, so the
            // colour is (35, 220, 17), and neighbouring frames differ a little.
            const int level = path.mid(1).toInt() * 5 % 256;
            picture.fill(QColor(level, 255 - level, level / 2));
            return picture;
        });
        for (int i = 0; i < count; ++i)
            m_project->addItem(ZGImageBrowserItem::forFile(QStringLiteral("f%1").arg(i)));
    }

    void addYellowSticker(const QRectF &frame, qint64 start, qint64 end)
    {
        ASSERT_TRUE(ZGWriteSolidImage(m_dir.filePath("sticker.png"), QSize(10, 10), Qt::yellow));
        auto sticker = std::make_shared<ZGImage>(m_dir.filePath("sticker.png"));
        sticker->setFrame(frame);
        sticker->setStart(start);
        sticker->setEnd(end);
        m_overlays.addOverlay(sticker);
    }

    std::atomic<int> m_decodes{0};
};

TEST_P(ZGGifWriterPipelineTest, WritingAheadGivesTheBytesOfFramesComposedOneByOne)
{
    useMadeUpFrames(12);
    m_project->setSeqType(1);
    // The sticker covers frames 3 to 7 of the twelve; combined with reverse order, this exercises
    // ranges in the pipeline.
    addYellowSticker(QRectF(4, 4, 10, 10), 3, 7);

    ZGGifWriter writer(gifProject());
    ASSERT_TRUE(writer.write(m_dir.filePath("ahead.gif")).ok());
    // Twelve decodes for twelve frames means each picture is decoded exactly once while writing
    // ahead.
    EXPECT_EQ(m_decodes, 12);
    EXPECT_EQ(writer.composedFrameCount(), 12);

    QList<ZGGifFrame> frames;
    for (int i = 0; i < 12; ++i)
        frames.append(writer.composeGifFrame(i));
    const ZGGifFrameSource source{12, [&frames](int i) { return frames.at(i); }, m_project->delay()};
    const QString oneByOne = m_dir.filePath("one-by-one.gif");
    ASSERT_TRUE((GetParam() ? ZGEncodeOptimizedGif(source, oneByOne)
                            : ZGEncodePlainGif(source, oneByOne, {}, gifProject().plain))
                    .ok());
    QFile ahead(m_dir.filePath("ahead.gif"));
    QFile serial(oneByOne);
    ASSERT_TRUE(ahead.open(QIODevice::ReadOnly) && serial.open(QIODevice::ReadOnly));
    // Byte equality shows that composing ahead does not change the encoder's output.
    EXPECT_TRUE(ahead.readAll() == serial.readAll());
    // Composing again after the write reuses the decoded pictures instead of decoding anew.
    EXPECT_EQ(m_decodes, 12) << "pictures are decoded once";
}

TEST_P(ZGGifWriterPipelineTest, AViewerShowsTheComposedFramesAroundAStickerComingAndGoing)
{
    // Reverse order, a sticker shown in the middle frames only, and frames that
    // differ little: the plain path stores only changes, the viewer must still see
    // every composed frame (the sticker gone again after its range).
    useMadeUpFrames(8);
    m_project->setSeqType(1);
    m_project->setLossy(30);
    addYellowSticker(QRectF(6, 5, 12, 12), 3, 5);

    ZGGifWriter writer(gifProject());
    const QString path = m_dir.filePath("shown.gif");
    ASSERT_TRUE(writer.write(path).ok());
    // ZGShownFrames applies each frame's disposal, giving what a viewer shows rather than the
    // stored rectangles.
    const QList<QImage> shown = ZGShownFrames(ZGDecodeGif(path));
    ASSERT_EQ(shown.size(), 8);
    for (int i = 0; i < 8; ++i) {
        const QImage composed = writer.composeOutputFrame(i);
        // 26 dB allows for lossy 30.
        EXPECT_GT(ZGPsnr(composed, shown[i]), 26.0) << "position " << i;
        // (10, 9) lies inside the sticker's 6..18 by 5..17 area, so the shown pixel must match
        // whether the sticker is present or gone.
        EXPECT_TRUE(near(shown[i].pixel(10, 9), composed.pixel(10, 9))) << "position " << i;
    }
}

TEST_P(ZGGifWriterPipelineTest, ACancelledWriteStopsDecodingAndComposingAhead)
{
    useMadeUpFrames(60);
    int reports = 0;
    ZGGifWriter writer(gifProject());
    // Cancels when asked before the second frame.
    const ZGGifResult result = writer.write(m_dir.filePath("cancelled.gif"), [&reports](ZGGifStage, double) {
        // The first report returns true (1 < 2); the second returns false and cancels.
        return ++reports < 2;
    });
    EXPECT_EQ(result.status, ZGGifResult::Cancelled);
    EXPECT_FALSE(QFile::exists(m_dir.filePath("cancelled.gif")));
    // Only the few frames ahead of the first were worked on.
    EXPECT_LE(writer.composedFrameCount(), 4);
    // For example, with 8 threads at most 20 of the 60 pictures may be decoded.
    EXPECT_LE(m_decodes, 2 * std::max(QThread::idealThreadCount(), 1) + 4);
}

INSTANTIATE_TEST_SUITE_P(Encoders, ZGGifWriterPipelineTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool> &info) {
                             // The suffix names the encoder in failure output.
                             return std::string(info.param ? "optimized" : "plain");
                         });

INSTANTIATE_TEST_SUITE_P(Encoders, ZGGifWriterTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "optimized" : "plain");
                         });

TEST(ZGGifWriter, ProgressTitlesAndPlayingOrder)
{
    // One third is shown rounded down to 33%.
    EXPECT_EQ(ZGGifWriter::progressTitle(ZGGifStage::Frames, 1.0 / 3), QString::fromUtf8("Creating GIF… 33%"));
    // With 1 as the last argument, position 0 of three maps to frame 2, the reverse order the
    // first test relies on; with 0, position 2 maps to frame 2.
    EXPECT_EQ(ZGGifWriter::frameIndexForPosition(0, 3, 1), 2);
    EXPECT_EQ(ZGGifWriter::frameIndexForPosition(2, 3, 0), 2);
}

// The writer draws from the copy taken when writing starts: pausing it after the
// first frame while the live project is edited, its overlays changed and deleted,
// gives the very GIF an undisturbed run gives.
TEST_P(ZGGifWriterTest, EditsDuringAWriteDoNotReachIt)
{
    ASSERT_TRUE(ZGWriteSolidImage(m_dir.filePath("sticker.png"), QSize(10, 10), Qt::yellow));
    auto sticker = std::make_shared<ZGImage>(m_dir.filePath("sticker.png"));
    sticker->setFrame(QRectF(2, 2, 10, 10));
    auto text = std::make_shared<ZGText>(QStringLiteral("W"), QSizeF(40, 30));
    text->setShadowEnabled(true);
    m_overlays.addOverlay(sticker);
    m_overlays.addOverlay(text);
    const ZGDecodedGif undisturbed = writeAndDecode(gifProject());
    ASSERT_EQ(undisturbed.frames.size(), 3);

    QSemaphore paused;
    QSemaphore resume;
    ZGGifWriter writer(gifProject());
    // Runs on the writing thread: at position 1 it signals the test, then blocks until the test
    // lets it go.
    writer.setComposeHook([&](qint64 position) {
        if (position == 1) {
            paused.release();
            resume.acquire();
        }
    });
    const QString out = m_dir.filePath("disturbed.gif");
    // Writing on another thread lets this thread edit while the writer is held at position 1.
    QFuture<ZGGifResult> written = QtConcurrent::run([&] { return writer.write(out); });
    paused.acquire();
    // Each edit below would change the GIF if the writer read the live project or overlays.
    ZGApplyTextFillColor(text->textStorage(), {0, 1}, Qt::magenta);
    text->setFrame(QRectF(0, 0, 40, 30));
    sticker->setOpacity(0.2);
    m_overlays.removeAllOverlays();
    // The overlays are already removed from the manager, so dropping these pointers leaves them
    // alive only through any copy the writer holds.
    text.reset();
    sticker.reset();
    m_project->setFillColor(Qt::black);
    m_project->removePhotoAtIndex(2);
    resume.release();
    // result() blocks until the write finishes.
    ASSERT_TRUE(written.result().ok());

    const ZGDecodedGif disturbed = ZGDecodeGif(out);
    ASSERT_EQ(disturbed.frames.size(), undisturbed.frames.size());
    for (qsizetype i = 0; i < disturbed.frames.size(); ++i)
        EXPECT_EQ(disturbed.frames[i].image, undisturbed.frames[i].image) << i;
}
