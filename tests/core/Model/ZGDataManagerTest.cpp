/*
 * Checks ZGDataManager, the project model: settings read from a ZGUserDefaults store, an ordered
 * list of frames titled by position, a byte-bounded cache of decoded pictures with temporary
 * holds, decodes shared between threads, and the signals and changed flag that follow each edit.
 * The fixture gives every test a private preference file in a temporary folder with the defaults
 * registered before the project is built. A derived fixture swaps in a decoder that counts its
 * calls and can be held at a gate, so that tests can decide when a decode finishes while other
 * threads ask for pictures.
 */
#include "Model/ZGDataManager.h"
#include "Platform/ZGPreferences.h"
#include "Platform/ZGUserDefaults.h"

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <semaphore>
#include <vector>
#include <gtest/gtest.h>

namespace {

// Creates the parent folders first, since some tests write into subfolders such as a/ and b/.
bool writePicture(const QString &path, QSize size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return QDir().mkpath(QFileInfo(path).path()) && image.save(path);
}

// A project on a private preference store with the registered defaults.
class ZGDataManagerTest : public testing::Test
{
protected:
    // m_store is built from m_dir's path in the initialiser list, which works only because m_dir
    // is declared first; the defaults are registered before the project is made, because the
    // project reads its settings when it is constructed.
    ZGDataManagerTest()
        : m_store(m_dir.filePath("prefs.ini"))
    {
        ZGRegisterDefaults(&m_store);
        m_project = std::make_unique<ZGDataManager>(&m_store);
    }

    // Adds path-type frames named by the given letters.
    void addFrames(const QString &names)
    {
        // Each letter becomes a one-letter path that names no real file; tests on order and titles
        // never decode them.
        for (const QChar name : names)
            m_project->addItem(ZGImageBrowserItem::forFile(QString(name)));
    }

    // The frames' paths in order, and their titles.
    QString order() const
    {
        // Joins the paths, so with one-letter paths the string spells the order, for example
        // "bxcy".
        QString paths;
        for (qint64 i = 0; i < m_project->photoCount(); ++i)
            paths += m_project->itemAtIndex(i)->path();
        return paths;
    }

    QStringList titles() const
    {
        QStringList list;
        for (qint64 i = 0; i < m_project->photoCount(); ++i)
            list << m_project->itemAtIndex(i)->title();
        return list;
    }

    // The declaration order matters: m_dir must exist before m_store is built from it, and
    // m_project, declared last, is destroyed first.
    QTemporaryDir m_dir;
    ZGUserDefaults m_store;
    std::unique_ptr<ZGDataManager> m_project;
};

TEST_F(ZGDataManagerTest, FreshStoreGivesTheRegisteredSettings)
{
    // The registered delay is the float 0.1 widened to double, which is not equal to the double
    // 0.1; the two checks together pin down that float.
    EXPECT_EQ(m_project->frameDelay(), double(0.1f));
    EXPECT_NE(m_project->frameDelay(), 0.1);
    EXPECT_EQ(m_project->fps(), 10);
    EXPECT_EQ(m_project->sizeMode(), ZGSizeModeFit);
    EXPECT_TRUE(m_project->optimized());
    EXPECT_EQ(m_project->frameMode(), ZGFrameModeDelay);
    EXPECT_EQ(m_project->seqType(), ZGSeqTypeNormal);
    EXPECT_EQ(m_project->fillColor(), QColor(Qt::white));
    EXPECT_EQ(m_project->frameSize(), QSizeF(360, 240));
    EXPECT_TRUE(m_project->gifPath().isNull());
}

TEST_F(ZGDataManagerTest, MissingOrGarbagePreferenceFilesStartFromTheDefaults)
{
    const QString garbage = m_dir.filePath("garbage.ini");
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray noise;
    // Fills 4096 bytes that do not form a valid ini file.
    for (int i = 0; i < 4096; ++i)
        noise.append(char((i * 131 + 7) & 0xFF));
    file.write(noise);
    file.close();
    const QString folder = m_dir.filePath("folder.ini");
    ASSERT_TRUE(QDir().mkpath(folder));

    // Three unusable stores: a path whose folder does not exist, a file of garbage, and a folder
    // with an ini name; each must still give the registered defaults.
    for (const QString &path : {m_dir.filePath("missing/none.ini"), garbage, folder}) {
        ZGUserDefaults store(path);
        ZGRegisterDefaults(&store);
        const ZGDataManager project(&store);
        EXPECT_EQ(project.frameDelay(), double(0.1f)) << path.toStdString();
        EXPECT_EQ(project.fps(), 10) << path.toStdString();
        EXPECT_EQ(project.sizeMode(), ZGSizeModeFit) << path.toStdString();
        EXPECT_TRUE(project.optimized()) << path.toStdString();
    }
}

TEST_F(ZGDataManagerTest, ResetDataRereadsTheStore)
{
    // Going by the expectations below, a stored size mode of 2 reads as Stretch, a frame mode of 1
    // as FPS and a sequence type of 1 as Reverse.
    m_store.setFloat(0.25f, kFrameDelay);
    m_store.setInteger(4, kFPS);
    m_store.setInteger(2, kSizeMode);
    m_store.setInteger(1, kFrameMode);
    m_store.setInteger(1, kSequenceType);
    m_store.setBool(false, kOptimizeGIFQuality);
    m_project->resetData();
    // 0.25 is exactly representable as a float, so exact equality holds after widening.
    EXPECT_EQ(m_project->frameDelay(), 0.25);
    EXPECT_EQ(m_project->fps(), 4);
    EXPECT_EQ(m_project->sizeMode(), ZGSizeModeStretch);
    EXPECT_EQ(m_project->frameMode(), ZGFrameModeFPS);
    EXPECT_EQ(m_project->seqType(), ZGSeqTypeReverse);
    EXPECT_FALSE(m_project->optimized());
}

// A store edited by hand or written by a newer version may hold a number that names
// no mode: the project starts from the registered default instead.
TEST_F(ZGDataManagerTest, StoredModesThatNameNoModeReadAsTheDefaults)
{
    // -1 lies below the range and 3 past it; the low 32 bits of 1 << 40 are all zero, which is the
    // valid Fill value, so a read that truncated to int would wrongly accept it as Fill.
    for (const qint64 stored : {qint64(-1), qint64(3), qint64(1) << 40}) {
        m_store.setInteger(stored, kSizeMode);
        m_store.setInteger(stored, kFrameMode);
        m_store.setInteger(stored, kSequenceType);
        m_project->resetData();
        EXPECT_EQ(m_project->sizeMode(), ZGSizeModeFit) << stored;
        EXPECT_EQ(m_project->frameMode(), ZGFrameModeDelay) << stored;
        EXPECT_EQ(m_project->seqType(), ZGSeqTypeNormal) << stored;
    }
    // Values that do name a mode are taken as stored: 0 is Fill for the size mode, and 1 is FPS
    // and Reverse.
    m_store.setInteger(0, kSizeMode);
    m_store.setInteger(1, kFrameMode);
    m_store.setInteger(1, kSequenceType);
    m_project->resetData();
    EXPECT_EQ(m_project->sizeMode(), ZGSizeModeFill);
    EXPECT_EQ(m_project->frameMode(), ZGFrameModeFPS);
    EXPECT_EQ(m_project->seqType(), ZGSeqTypeReverse);
}

TEST_F(ZGDataManagerTest, DelayFollowsTheFrameMode)
{
    m_project->setFrameDelay(0.7);
    m_project->setFps(4);
    m_project->setFrameMode(ZGFrameModeFPS);
    // In FPS mode the delay is one over the rate: 1 / 4 = 0.25; in delay mode the frame delay is
    // used as set.
    EXPECT_EQ(m_project->delay(), 0.25);
    m_project->setFrameMode(ZGFrameModeDelay);
    EXPECT_EQ(m_project->delay(), 0.7);
    // A frame rate of 0 would make the delay infinite: the frame delay stands in.
    m_project->setFrameMode(ZGFrameModeFPS);
    m_project->setFps(0);
    EXPECT_EQ(m_project->delay(), 0.7);
}

TEST_F(ZGDataManagerTest, TitlesFollowPositionsThroughAddRemoveAndInsert)
{
    // Titles are positions counted from 1 and are renumbered after every change to the list.
    addFrames("abc");
    EXPECT_EQ(titles(), QStringList({"1", "2", "3"}));

    m_project->removeItem(m_project->itemAtIndex(0));
    EXPECT_EQ(order(), "bc");
    EXPECT_EQ(titles(), QStringList({"1", "2"}));

    // Removal goes by object identity: a new item with the same path "b" is not in the list, so
    // nothing is removed.
    m_project->removeItem(ZGImageBrowserItem::forFile("b")); // another object with the same path
    EXPECT_EQ(order(), "bc");

    // Inserting at 1 gives "bxc", inserting at 3 (equal to the count) appends to give "bxcy", and
    // 9, past the end, is ignored rather than appended.
    m_project->insertItem(ZGImageBrowserItem::forFile("x"), 1);
    m_project->insertItem(ZGImageBrowserItem::forFile("y"), 3);
    m_project->insertItem(ZGImageBrowserItem::forFile("z"), 9);
    EXPECT_EQ(order(), "bxcy");
    EXPECT_EQ(titles(), QStringList({"1", "2", "3", "4"}));

    // Positions outside 0 to count - 1 give nullptr.
    EXPECT_EQ(m_project->itemAtIndex(-1), nullptr);
    EXPECT_EQ(m_project->itemAtIndex(4), nullptr);
}

TEST_F(ZGDataManagerTest, MovesKeepTheOthersInOrderAndRenumber)
{
    // One move: a label for failure messages, a pointer to the ZGDataManager member that takes a
    // position, the position, and the order expected afterwards.
    struct Move
    {
        const char *name;
        void (ZGDataManager::*move)(qint64);
        qint64 index;
        const char *expected;
    };
    // From the table: forward moves an item one place toward the front and backward one place
    // toward the end, bringFront puts it first and sendToBack last; moves at the edge they point
    // to, or from positions out of range, leave the order alone.
    const Move moves[] = {
        {"forward from the first position", &ZGDataManager::forwardItemAtIndex, 0, "abcd"},
        {"forward", &ZGDataManager::forwardItemAtIndex, 2, "acbd"},
        {"forward from the last position", &ZGDataManager::forwardItemAtIndex, 3, "abdc"},
        {"forward past the end", &ZGDataManager::forwardItemAtIndex, 4, "abcd"},
        {"backward", &ZGDataManager::backwardItemAtIndex, 0, "bacd"},
        {"backward from the last position", &ZGDataManager::backwardItemAtIndex, 3, "abcd"},
        {"backward from a negative position", &ZGDataManager::backwardItemAtIndex, -1, "abcd"},
        {"to the front from the last position", &ZGDataManager::bringFrontItemAtIndex, 3, "dabc"},
        {"to the front out of range", &ZGDataManager::bringFrontItemAtIndex, 4, "abcd"},
        {"to the back from the first position", &ZGDataManager::sendToBackItemAtIndex, 0, "bcda"},
        {"to the back from the middle", &ZGDataManager::sendToBackItemAtIndex, 1, "acdb"},
        {"to the back out of range", &ZGDataManager::sendToBackItemAtIndex, -1, "abcd"},
    };
    for (const Move &move : moves) {
        // Each move starts from a fresh "abcd", since the previous move has changed the order.
        m_project->removeAllPhotos();
        addFrames("abcd");
        (m_project.get()->*move.move)(move.index);
        EXPECT_EQ(order(), move.expected) << move.name;
        EXPECT_EQ(titles(), QStringList({"1", "2", "3", "4"})) << move.name;
    }
}

TEST_F(ZGDataManagerTest, RemovingByPositionsGoesFromTheHighest)
{
    addFrames("abcde");
    // Removing positions 0, 2 and 4 of "abcde" leaves "bd"; 7 is out of range and is skipped
    // without disturbing the rest.
    m_project->removePhotosWithIndexSet({0, 2, 4, 7});
    EXPECT_EQ(order(), "bd");
    EXPECT_EQ(titles(), QStringList({"1", "2"}));
    // Position 2 is past the end of the two-frame list, so nothing changes.
    m_project->removePhotoAtIndex(2);
    EXPECT_EQ(order(), "bd");

    m_project->setGifPath("/tmp/temporary.gif");
    // Removing every frame leaves the GIF path as it was.
    m_project->removeAllPhotos();
    EXPECT_EQ(m_project->photoCount(), 0);
    EXPECT_EQ(m_project->gifPath(), "/tmp/temporary.gif");
}

TEST_F(ZGDataManagerTest, DecodesPhotosCappedAndPdfsAtTheirOwnSize)
{
    const QString photo = m_dir.filePath("photo.jpg");
    // The 4000 × 3000 photo is expected back at 2000 × 1500, so large photos are scaled down when
    // decoded.
    ASSERT_TRUE(writePicture(photo, QSize(4000, 3000), Qt::darkGreen));
    // The upper-case extension must still be recognised as a PDF.
    const QString pdf = m_dir.filePath("page.PDF");
    {
        // A 300 × 200 point page at 72 dpi is one pixel per point; only the left half is painted
        // black, so the page must decode at 300 × 200 with black at x = 75 and white at x = 225.
        QPdfWriter writer(pdf);
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(300, 200), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        painter.fillRect(QRectF(0, 0, 150, 200), Qt::black);
    }
    m_project->addItem(ZGImageBrowserItem::forFile(photo));
    m_project->addItem(ZGImageBrowserItem::forFile(pdf));

    const QImage decoded = m_project->cacheAtIndex(0);
    EXPECT_EQ(decoded.size(), QSize(2000, 1500));
    EXPECT_EQ(m_project->cacheAtIndex(0).cacheKey(), decoded.cacheKey()); // kept, not decoded again
    const QImage page = m_project->cacheAtIndex(1);
    ASSERT_EQ(page.size(), QSize(300, 200));
    EXPECT_EQ(page.pixelColor(75, 100), QColor(Qt::black));
    EXPECT_EQ(page.pixelColor(225, 100), QColor(Qt::white));

    // Positions outside the list answer a null picture.
    EXPECT_TRUE(m_project->cacheAtIndex(-1).isNull());
    EXPECT_TRUE(m_project->cacheAtIndex(2).isNull());
}

// The preference bounds the decoded pictures a project keeps: crossing it drops the
// picture used longest ago, which is decoded again (the same) when asked for.
TEST_F(ZGDataManagerTest, TheCachePreferenceBoundsTheDecodedPictures)
{
    // The preference is in megabytes: 1 gives a limit of 1024 × 1024 = 1,048,576 bytes.
    m_store.setInteger(1, QString::fromLatin1(kFramePictureCacheMegabytes));
    ZGDataManager project(&m_store);
    ASSERT_EQ(project.pictureCacheLimit(), 1024 * 1024);
    // 400 x 300 x 4 bytes: two fit in a megabyte, three do not.
    for (const auto &[name, colour] : {std::pair{"a.png", QColor(Qt::red)}, {"b.png", QColor(Qt::green)},
                                       {"c.png", QColor(Qt::blue)}}) {
        ASSERT_TRUE(writePicture(m_dir.filePath(name), QSize(400, 300), colour));
        project.addItem(ZGImageBrowserItem::forFile(m_dir.filePath(name)));
    }
    // Each picture takes 400 × 300 × 4 = 480,000 bytes: two take 960,000 and fit, three take
    // 1,440,000 and do not.
    const QImage first = project.cacheAtIndex(0);
    const qint64 key = first.cacheKey();
    project.cacheAtIndex(1);
    EXPECT_EQ(project.cacheAtIndex(0).cacheKey(), key); // two are kept
    // Asking for 1 again makes 0 the picture used longest ago, so loading 2 drops 0 rather than 1.
    project.cacheAtIndex(1);
    project.cacheAtIndex(2); // the third crosses the bound
    EXPECT_LE(project.pictureCacheBytes(), project.pictureCacheLimit());
    const QImage again = project.cacheAtIndex(0);
    // A new key shows a fresh decode, and equal pixels show it is the same picture.
    EXPECT_NE(again.cacheKey(), key);
    EXPECT_EQ(again, first);
}

// While a writer keeps every frame itself, a hold lowers the bound at once; holds may
// overlap (an export and a size estimate), the lowest wins, and the preference's bound
// comes back after the last.
TEST_F(ZGDataManagerTest, HoldsLowerTheCacheBoundWhileTheyLast)
{
    ZGDataManager project(&m_store);
    // Kept so the test can show that holds never change the limit the preference sets.
    const qint64 setting = project.pictureCacheLimit();
    // 400 x 300 x 4 bytes: 469 KiB each.
    for (const char *name : {"a.png", "b.png", "c.png"}) {
        ASSERT_TRUE(writePicture(m_dir.filePath(name), QSize(400, 300), Qt::darkCyan));
        project.addItem(ZGImageBrowserItem::forFile(m_dir.filePath(name)));
    }
    const auto askAll = [&project] {
        for (qint64 i = 0; i < 3; ++i)
            EXPECT_FALSE(project.cacheAtIndex(i).isNull());
    };
    askAll();
    // Under the preference's default limit all three pictures stay: 3 × 480,000 = 1,440,000 bytes.
    ASSERT_GE(project.pictureCacheBytes(), 3 * 400 * 300 * 4);

    constexpr qint64 kTwo = 1024 * 1024;
    constexpr qint64 kOne = 512 * 1024;
    // A hold evicts at once to fit: 1 MiB leaves room for at most two pictures, and 512 KiB for at
    // most one.
    project.holdPictureCacheAt(kTwo);
    EXPECT_LE(project.pictureCacheBytes(), kTwo);
    project.holdPictureCacheAt(kOne);
    EXPECT_LE(project.pictureCacheBytes(), kOne);
    // Releasing the 1 MiB hold leaves the 512 KiB one in force, so asking for every frame again
    // still keeps the cache under it, while pictureCacheLimit keeps reporting the preference's
    // value.
    project.releasePictureCacheHold(kTwo);
    askAll();
    EXPECT_LE(project.pictureCacheBytes(), kOne);
    EXPECT_EQ(project.pictureCacheLimit(), setting);
    // After the last hold is released the preference's bound applies again and all three pictures
    // stay.
    project.releasePictureCacheHold(kOne);
    askAll();
    EXPECT_GE(project.pictureCacheBytes(), 3 * 400 * 300 * 4);
}

TEST_F(ZGDataManagerTest, UnreadableFramesAnswerNullAndAreTriedAgain)
{
    const QString later = m_dir.filePath("later.png");
    const QString brokenPdf = m_dir.filePath("broken.pdf");
    // A file that starts like a PDF but has no readable body.
    QFile file(brokenPdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\nnot really");
    file.close();
    m_project->addItem(ZGImageBrowserItem::forFile(later));
    m_project->addItem(ZGImageBrowserItem::forFile(brokenPdf));

    // Both a missing file and a broken PDF answer null.
    EXPECT_TRUE(m_project->cacheAtIndex(0).isNull());
    EXPECT_TRUE(m_project->cacheAtIndex(1).isNull());
    // Once the file exists, the next request decodes it, so the earlier failure was not
    // remembered.
    ASSERT_TRUE(writePicture(later, QSize(30, 20), Qt::red));
    EXPECT_EQ(m_project->cacheAtIndex(0).size(), QSize(30, 20));
}

// Two photos with the same file name in different folders, and a movie sampled
// twice (the same made-up paths with different pictures), keep their own pictures,
// also after the other frame is removed.
TEST_F(ZGDataManagerTest, FramesWithTheSameFileNameKeepTheirOwnPictures)
{
    // Same file name in two folders, with different sizes and colours so that a mix-up would show.
    const QString red = m_dir.filePath("a/photo.png");
    const QString blue = m_dir.filePath("b/photo.png");
    ASSERT_TRUE(writePicture(red, QSize(40, 30), Qt::red));
    ASSERT_TRUE(writePicture(blue, QSize(30, 40), Qt::blue));
    m_project->addItem(ZGImageBrowserItem::forFile(red));
    m_project->addItem(ZGImageBrowserItem::forFile(blue));
    EXPECT_EQ(m_project->cacheAtIndex(0).pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(m_project->cacheAtIndex(1).pixelColor(0, 0), QColor(Qt::blue));
    // Removing the red frame must neither drop nor swap the blue frame's picture.
    m_project->removePhotoAtIndex(0);
    EXPECT_EQ(m_project->cacheAtIndex(0).pixelColor(0, 0), QColor(Qt::blue));
    m_project->removeAllPhotos();

    QImage first(8, 8, QImage::Format_ARGB32_Premultiplied);
    first.fill(Qt::green);
    QImage second(8, 8, QImage::Format_ARGB32_Premultiplied);
    second.fill(Qt::yellow);
    // Two samples with the same path and time carry different pictures, so the cache must tell
    // them apart by more than the path.
    m_project->addItem(ZGImageBrowserItem::forVideoSample("/m/clip.mov", 0, first));
    m_project->addItem(ZGImageBrowserItem::forVideoSample("/m/clip.mov", 0, second));
    EXPECT_EQ(m_project->cacheAtIndex(0).pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(m_project->cacheAtIndex(1).pixelColor(0, 0), QColor(Qt::yellow));
    m_project->removePhotoAtIndex(1);
    EXPECT_EQ(m_project->cacheAtIndex(0).pixelColor(0, 0), QColor(Qt::green));
}

TEST_F(ZGDataManagerTest, TheSameFileAddedTwiceStaysValidAfterOneIsRemoved)
{
    const QString photo = m_dir.filePath("photo.png");
    ASSERT_TRUE(writePicture(photo, QSize(20, 10), Qt::red));
    m_project->addItem(ZGImageBrowserItem::forFile(photo));
    // The same file added twice decodes once and both frames share the picture; removing one must
    // not release the picture the other still shows.
    m_project->addItem(ZGImageBrowserItem::forFile(photo));
    const QImage shared = m_project->cacheAtIndex(0);
    EXPECT_EQ(m_project->cacheAtIndex(1).cacheKey(), shared.cacheKey());
    m_project->removePhotoAtIndex(0);
    EXPECT_EQ(m_project->cacheAtIndex(0).cacheKey(), shared.cacheKey());
}

TEST_F(ZGDataManagerTest, FramesCarryingAPictureShareItAndReleaseItOnRemoval)
{
    QImage picture(16, 8, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::magenta);
    // A picture carried by the item is answered as it is, with the same key, without decoding;
    // removing the frame releases the item's picture.
    const ZGImageBrowserItemPtr item = ZGImageBrowserItem::forPictureOfFile("/p/cat.gif", 1, picture);
    m_project->addItem(item);
    EXPECT_EQ(m_project->cacheAtIndex(0).cacheKey(), picture.cacheKey());

    m_project->removePhotoAtIndex(0);
    EXPECT_EQ(m_project->photoCount(), 0);
    EXPECT_TRUE(item->cgimage().isNull());
}

TEST_F(ZGDataManagerTest, DecodedPicturesAreAnsweredWithoutDecoding)
{
    const QString photo = m_dir.filePath("photo.png");
    ASSERT_TRUE(writePicture(photo, QSize(30, 20), Qt::red));
    m_project->addItem(ZGImageBrowserItem::forFile(photo));
    QImage picture(16, 8, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::magenta);
    m_project->addItem(ZGImageBrowserItem::forPictureOfFile("/p/cat.gif", 1, picture));

    // decodedPictureAtIndex never starts a decode: an undecoded file gives an empty optional, and
    // asking twice shows the first call did not decode either.
    EXPECT_FALSE(m_project->decodedPictureAtIndex(0).has_value()); // not decoded yet, and not now
    EXPECT_FALSE(m_project->decodedPictureAtIndex(0).has_value());
    const QImage decoded = m_project->cacheAtIndex(0);
    EXPECT_EQ(m_project->decodedPictureAtIndex(0).value_or(QImage()).cacheKey(), decoded.cacheKey());
    EXPECT_EQ(m_project->decodedPictureAtIndex(1).value_or(QImage()).cacheKey(), picture.cacheKey());
    // Out-of-range positions give an optional holding a null picture, not an empty optional, so a
    // caller can tell them apart from a frame not yet decoded.
    for (const qint64 outside : {qint64(-1), qint64(2)}) {
        const std::optional<QImage> none = m_project->decodedPictureAtIndex(outside);
        ASSERT_TRUE(none.has_value());
        EXPECT_TRUE(none->isNull());
    }
}

TEST_F(ZGDataManagerTest, ConcurrentRequestsForOneFrameDecodeOnce)
{
    const QString photo = m_dir.filePath("big.jpg");
    ASSERT_TRUE(writePicture(photo, QSize(4000, 3000), Qt::darkBlue));
    m_project->addItem(ZGImageBrowserItem::forFile(photo));
    addFrames("bc");

    // Background work asks with the frame's values, taken on the main thread.
    const ZGFrameSource frame = ZGFrameSource::of(*m_project->itemAtIndex(0));
    // Two threads ask for the same large photo at once, each with its own copy of the frame's
    // values.
    auto first = std::async(std::launch::async, [this, frame] { return m_project->pictureOfFrame(frame); });
    auto second = std::async(std::launch::async, [this, frame] { return m_project->pictureOfFrame(frame); });
    // Moves on the main thread meanwhile leave the frame being decoded alone.
    m_project->backwardItemAtIndex(1);
    const QImage a = first.get();
    const QImage b = second.get();
    ASSERT_FALSE(a.isNull());
    // Equal keys show the threads shared one decode, and the cache keeps that same picture.
    EXPECT_EQ(a.cacheKey(), b.cacheKey());
    EXPECT_EQ(m_project->cacheAtIndex(0).cacheKey(), a.cacheKey());
}

// Decodes made-up paths: "bad" names fail, every other name gives a 4 x 4 picture.
// Each call is counted; a call for a gated path blocks until the test opens the gate.
class ZGCountingDecoderTest : public ZGDataManagerTest
{
protected:
    // Installs a decoder that counts every call and, for the gated path, signals that it has been
    // reached and then blocks until the gate opens.
    ZGCountingDecoderTest()
    {
        m_project->setPictureDecoder([this](const QString &path) {
            // m_calls is atomic because decodes run on several threads at once.
            ++m_calls;
            if (path == m_gatedPath) {
                m_gateReached.release();
                m_gate.acquire();
            }
            // Names starting with "bad" fail with a null picture; every other name gives a 4 × 4
            // cyan picture.
            if (path.startsWith(QLatin1String("bad")))
                return QImage();
            QImage picture(4, 4, QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::cyan);
            return picture;
        });
    }

    // Starts `askers` threads asking for frame `index`, whose file is gated, and
    // waits until the first of them is decoding and the others have started.
    std::vector<std::shared_future<QImage>> askWhileDecoding(qint64 index, int askers)
    {
        // The path is gated before any thread starts, so the first decode of it is sure to block.
        m_gatedPath = m_project->itemAtIndex(index)->path();
        const ZGFrameSource frame = ZGFrameSource::of(*m_project->itemAtIndex(index));
        // Counts threads that have begun, so the caller can wait until all askers are running.
        std::counting_semaphore<> started(0);
        std::vector<std::shared_future<QImage>> answers;
        for (int i = 0; i < askers; ++i) {
            // The futures are shared so a test can call get() on the same answer more than once.
            answers.push_back(std::async(std::launch::async, [this, frame, &started] {
                started.release();
                return m_project->pictureOfFrame(frame);
            }).share());
        }
        for (int i = 0; i < askers; ++i)
            started.acquire();
        // Waits until one decode is inside the decoder and blocked at the gate.
        m_gateReached.acquire();
        return answers;
    }

    // Lets the gated decode finish; later decodes of that path pass at once.
    void openGate() { m_gate.release(1000); }

    std::atomic<int> m_calls{0};
    QString m_gatedPath;
    // The gate starts closed; opening it releases 1000 permits, so any later decode of the gated
    // path passes at once.
    std::counting_semaphore<> m_gate{0};
    // Released once by each decode that reaches the gate.
    std::counting_semaphore<> m_gateReached{0};
};

TEST_F(ZGCountingDecoderTest, AskersOfAFileBeingDecodedShareOneDecode)
{
    // The path is made up; the installed decoder never reads a file.
    m_project->addItem(ZGImageBrowserItem::forFile("photo.jpg"));
    const auto answers = askWhileDecoding(0, 4);
    // The list stays readable while the file decodes.
    EXPECT_EQ(m_project->photoCount(), 1);
    openGate();
    const qint64 key = answers.front().get().cacheKey();
    for (const auto &answer : answers)
        EXPECT_EQ(answer.get().cacheKey(), key);
    EXPECT_EQ(m_project->cacheAtIndex(0).cacheKey(), key);
    // Four askers, one call to the decoder.
    EXPECT_EQ(m_calls, 1);
}

TEST_F(ZGCountingDecoderTest, AskersOfAFailingDecodeAllGetNoneAndTheNextRequestTriesAgain)
{
    m_project->addItem(ZGImageBrowserItem::forFile("bad.jpg"));
    const auto answers = askWhileDecoding(0, 4);
    openGate();
    for (const auto &answer : answers)
        EXPECT_TRUE(answer.get().isNull());
    // An asker arriving after the failure may try once more, but none loops.
    EXPECT_GE(m_calls, 1);
    // At most one call per asker.
    EXPECT_LE(m_calls, 4);
    const int calls = m_calls;
    EXPECT_TRUE(m_project->cacheAtIndex(0).isNull());
    // After the failure nothing is cached, so the next request calls the decoder exactly once
    // more.
    EXPECT_EQ(m_calls, calls + 1);
}

TEST_F(ZGCountingDecoderTest, DifferentFilesDecodeAtTheSameTime)
{
    addFrames("ab");
    // Frame "a" is held at the gate while "b" is asked for.
    const auto slow = askWhileDecoding(0, 1);
    // With "a" still decoding, "b" decodes and is answered (a decode holding a lock
    // would keep it waiting until the gate opens).
    std::binary_semaphore answered(0);
    const ZGFrameSource b = ZGFrameSource::of(*m_project->itemAtIndex(1));
    auto other = std::async(std::launch::async, [this, b, &answered] {
        const QImage picture = m_project->pictureOfFrame(b);
        answered.release();
        return picture;
    });
    // Waits up to ten seconds for "b"'s answer; if "b" had to wait for "a", the wait would fail,
    // and opening the gate afterwards still lets the test finish.
    EXPECT_TRUE(answered.try_acquire_for(std::chrono::seconds(10)));
    openGate();
    EXPECT_FALSE(other.get().isNull());
    EXPECT_FALSE(slow.front().get().isNull());
    // One decode for each file.
    EXPECT_EQ(m_calls, 2);
}

TEST_F(ZGCountingDecoderTest, APictureDecodedForARemovedFrameIsNotKept)
{
    addFrames("a");
    const auto answers = askWhileDecoding(0, 1);
    // The frame is removed while its picture is still decoding.
    m_project->removePhotoAtIndex(0);
    openGate();
    // The asker still gets the picture it waited for.
    EXPECT_FALSE(answers.front().get().isNull());

    addFrames("a");
    EXPECT_FALSE(m_project->cacheAtIndex(0).isNull());
    // Adding "a" again decodes a second time, which shows the picture decoded for the removed
    // frame was not kept in the cache.
    EXPECT_EQ(m_calls, 2);
}

} // namespace

// Every edit is announced after it happened and marks the project changed; setting
// a value the project already holds, or a move that moves nothing, does neither.
TEST_F(ZGDataManagerTest, EditsAnnounceThemselvesAndMarkTheProjectChanged)
{
    addFrames("abc");
    QStringList heard;
    // Builds a slot that appends the given signal name to heard, so the order of signals can be
    // compared.
    const auto record = [&heard](const char *name) { return [&heard, name] { heard << name; }; };
    ZGDataManager &p = *m_project;
    QObject::connect(&p, &ZGDataManager::framesInserted, record("inserted"));
    QObject::connect(&p, &ZGDataManager::framesRemoved, record("removed"));
    QObject::connect(&p, &ZGDataManager::framesMoved, record("moved"));
    QObject::connect(&p, &ZGDataManager::framesReset, record("reset"));
    QObject::connect(&p, &ZGDataManager::frameCountChanged, record("count"));
    QObject::connect(&p, &ZGDataManager::settingsChanged, record("settings"));

    // One edit: a label, the action, and the signal names expected from it in order; an empty list
    // means no signal at all.
    struct Edit
    {
        const char *name;
        std::function<void()> edit;
        QStringList heard;
    };
    // The edits run in sequence on one list: "abc", then inserting d at 1 gives "adbc", removing 0
    // gives "dbc", and bringing 2 to the front gives "cdb", after which the moves at the front
    // change nothing.
    const std::vector<Edit> edits{
        {"insert", [&] { p.insertItem(ZGImageBrowserItem::forFile("d"), 1); }, {"inserted", "count"}},
        {"remove", [&] { p.removePhotoAtIndex(0); }, {"removed", "count"}},
        {"move to front", [&] { p.bringFrontItemAtIndex(2); }, {"moved"}},
        {"front stays front", [&] { p.bringFrontItemAtIndex(0); }, {}},
        {"forward at the start", [&] { p.forwardItemAtIndex(0); }, {}},
        {"size mode", [&] { p.setSizeMode(ZGSizeModeStretch); }, {"settings"}},
        {"same size mode", [&] { p.setSizeMode(ZGSizeModeStretch); }, {}},
        {"fill colour", [&] { p.setFillColor(Qt::red); }, {"settings"}},
        {"canvas", [&] { p.setFrameSize(QSizeF(10, 20)); }, {"settings"}},
        {"delay", [&] { p.setFrameDelay(0.5); }, {"settings"}},
        {"order", [&] { p.setSeqType(ZGSeqTypeReverse); }, {"settings"}},
    };
    for (const Edit &e : edits) {
        heard.clear();
        // The GIF path is set and the changed flag cleared before each edit, so both show what
        // that edit alone did: an announced edit clears the path and marks the project changed.
        p.setGifPath("/tmp/written.gif");
        p.setProjectChanged(false);
        e.edit();
        EXPECT_EQ(heard, e.heard) << e.name;
        EXPECT_EQ(p.projectChanged(), !e.heard.isEmpty()) << e.name;
        EXPECT_EQ(p.gifPath().isEmpty(), !e.heard.isEmpty()) << e.name;
    }
    EXPECT_EQ(order(), "cdb");
    EXPECT_EQ(titles(), (QStringList{"1", "2", "3"}));

    heard.clear();
    // Removing every frame announces a reset and a change of count, not a removal.
    p.removeAllPhotos();
    EXPECT_EQ(heard, (QStringList{"reset", "count"}));
}
