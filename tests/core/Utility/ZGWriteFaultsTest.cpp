/*
 * Checks that every write replacing an existing user file keeps the old file and leaves no stray
 * file when the write fails, and that the same write succeeds once the fault is gone. The fixture
 * builds a project on a temporary preferences store and writes a sample GIF. writes() wraps each
 * kind of write as a function of its target, and prepareOld gives each write its own folder
 * holding an old file. Faults come from scoped ZGWriteFaults helpers: a file size limit, a folder
 * made read-only mid-write, and a target on a second file system.
 */
#include "Canvas/ZGCustomSizeFile.h"
#include "Canvas/ZGSizeItem.h"
#include "Export/ZGGifWriter.h"
#include "Model/ZGDataManager.h"
#include "Platform/ZGPreferences.h"
#include "Platform/ZGUserDefaults.h"
#include "Utility/ZGFileCopy.h"
#include "ZGTestFixtures.h"
#include "ZGWriteFaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Every successful write must exceed this size, which the first test checks after the retry.
constexpr qint64 kFullDiskBytes = 64;
const QByteArray kOldContents = "the user's earlier file\n";

// Writes that replace a file the user already has: a GIF written by either encoder
// (and by the search for a size limit), a copy saved where the user chose, the
// custom-size file and the settings.
class ZGWriteFaultsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Defaults are registered before the project is built on the same store.
        ZGRegisterDefaults(&m_store);
        m_project = std::make_unique<ZGDataManager>(&m_store);
        // written.gif is the source for the saved-copy write.
        ASSERT_TRUE(ZGWriteTestGif(m_dir.filePath("written.gif"), {Qt::darkCyan, Qt::yellow}, QSize(48, 48)));
    }

    ZGGifProject gif(bool optimized, qint64 maxFileSize = 0) const
    {
        ZGGifProject p;
        p.project = m_project.get();
        for (int i = 0; i < 3; ++i)
            p.frames.append({QString(), ZGPhotoLikeImage(QSize(40, 30), i), std::nullopt, std::nullopt});
        p.frameSize = QSizeF(40, 30);
        p.optimized = optimized;
        p.maxFileSize = maxFileSize;
        return p;
    }

    struct Write
    {
        const char *name;
        std::function<bool(const QString &target)> write;
    };

    QList<Write> writes() const
    {
        // Returns a factory so each call builds a fresh writer from a fresh project description.
        const auto gifWrite = [this](bool optimized, qint64 maxFileSize) {
            return [this, optimized, maxFileSize](const QString &target) {
                ZGGifWriter writer(gif(optimized, maxFileSize));
                return writer.write(target).ok();
            };
        };
        return {
            {"plain GIF", gifWrite(false, 0)},
            {"optimised GIF", gifWrite(true, 0)},
            {"GIF fitted to a size limit", gifWrite(false, 1 << 20)},
            {"saved copy", [this](const QString &target) {
                 return ZGCopyFileReplacing(m_dir.filePath("written.gif"), target);
             }},
            {"custom sizes", [](const QString &target) {
                 QList<ZGSizeItem> items;
                 for (int i = 0; i < 8; ++i)
                     items.append(ZGSizeItem(QStringLiteral("Banner %1").arg(i), QSizeF(600 + i, 200), true));
                 return ZGWriteCustomSizeFile(target, items, false);
             }},
            {"settings", [](const QString &target) {
                 ZGUserDefaults store(target);
                 // A 200-character value makes the settings file larger than kFullDiskBytes.
                 store.setObject(QString(200, QLatin1Char('x')), QStringLiteral("longValue"));
                 return store.synchronize();
             }},
        };
    }

    QString prepareOld(const char *name) const
    {
        // Spaces become dashes, and each write gets its own folder so its entries can be checked
        // on their own.
        const QString folder = m_dir.filePath(QString::fromLatin1(name).replace(' ', '-'));
        EXPECT_TRUE(QDir().mkpath(folder));
        const QString target = folder + QStringLiteral("/target");
        QFile file(target);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(kOldContents) == kOldContents.size());
        return target;
    }

    static QByteArray contents(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static QStringList entries(const QString &folder)
    {
        // Sorted by name and including hidden files, so a leftover temporary shows up in the
        // comparison.
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir m_dir;
    // Declared after m_dir so the folder exists before its path is taken.
    ZGUserDefaults m_store{m_dir.filePath("prefs.ini")};
    std::unique_ptr<ZGDataManager> m_project;
};

} // namespace

TEST_F(ZGWriteFaultsTest, AFullDiskKeepsTheOldFileLeavesNoTemporaryAndWritingWorksOnceSpaceIsBack)
{
    for (const Write &w : writes()) {
        const QString target = prepareOld(w.name);
        const QString folder = QFileInfo(target).absolutePath();
        {
            // Scoped, so the retry below runs after the limit object is gone.
            ZGFileSizeLimit full(kFullDiskBytes);
            ASSERT_TRUE(full.active());
            EXPECT_FALSE(w.write(target)) << w.name;
        }
        EXPECT_EQ(contents(target), kOldContents) << w.name;
        // Only the old file remains: the failed write left no temporary behind.
        EXPECT_EQ(entries(folder), QStringList{"target"}) << w.name;

        EXPECT_TRUE(w.write(target)) << w.name;
        EXPECT_NE(contents(target), kOldContents) << w.name;
        // Larger than the limit, so the retry really wrote more than the limit allowed.
        EXPECT_GT(contents(target).size(), kFullDiskBytes) << w.name;
        EXPECT_EQ(entries(folder), QStringList{"target"}) << w.name;
    }
}

TEST_F(ZGWriteFaultsTest, AFolderTurnedReadOnlyWhileWritingKeepsTheOldGif)
{
    for (const bool optimized : {false, true}) {
        const QString target = prepareOld(optimized ? "read-only optimised" : "read-only plain");
        const QString folder = QFileInfo(target).absolutePath();
        std::unique_ptr<ZGReadOnlyFolder> readOnly;
        ZGGifWriter writer(gif(optimized));
        // The hook runs during composition; at position 1 the folder is made read-only once, after
        // writing has begun.
        writer.setComposeHook([&](qint64 position) {
            if (position == 1 && !readOnly)
                readOnly = std::make_unique<ZGReadOnlyFolder>(folder);
        });
        const ZGGifResult result = writer.write(target);
        ASSERT_TRUE(readOnly);
        // Skipped, with the helper's reason, when the folder could not be made read-only.
        if (!readOnly->active())
            GTEST_SKIP() << qPrintable(readOnly->why());
        EXPECT_FALSE(result.ok());
        // The error message must name the target path.
        EXPECT_TRUE(result.error.contains(target)) << qPrintable(result.error);
        EXPECT_EQ(contents(target), kOldContents);
        readOnly->lift();

        // Writable again: the next write replaces the old file.
        writer.setComposeHook({});
        EXPECT_TRUE(writer.write(target).ok());
        EXPECT_TRUE(contents(target).startsWith("GIF89a"));
    }
}

TEST_F(ZGWriteFaultsTest, ATargetOnAnotherFileSystemIsReplacedWhole)
{
    QTemporaryDir other(QStringLiteral("/dev/shm/loopsmith-test-XXXXXX"));
    struct stat here{}, there{};
    // Two paths on one device share st_dev; the test needs /dev/shm on a different device from the
    // temporary folder.
    if (!other.isValid() || stat(QFile::encodeName(m_dir.path()).constData(), &here) != 0
        || stat(QFile::encodeName(other.path()).constData(), &there) != 0 || here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    for (const Write &w : writes()) {
        const QString target = other.filePath(QString::fromLatin1(w.name).replace(' ', '-'));
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write(kOldContents) == kOldContents.size());
        old.close();
        EXPECT_TRUE(w.write(target)) << w.name;
        EXPECT_NE(contents(target), kOldContents) << w.name;
    }
    // One file per write and nothing else: no temporary was left on the second file system.
    EXPECT_EQ(entries(other.path()).size(), writes().size());
}
