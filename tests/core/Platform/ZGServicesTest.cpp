/*
 * Tests the file services, bundle-info URL scheme, duration formatting and preferences store.
 * Unique names step through numbered suffixes, and temporary GIF paths are reserved by creating
 * the file. Preferences answer registered defaults until a stored value overrides them, and
 * registering writes nothing to disk. Several tests change shared state, such as the temporary
 * folder or the loaded bundle info, and restore it at the end.
 */
#include "Platform/ZGBundleInfo.h"
#include "Platform/ZGPreferences.h"
#include "Platform/ZGServices.h"
#include "Platform/ZGUserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <gtest/gtest.h>
#include <limits>

namespace {

// A failing ASSERT here returns only from this helper, not from the calling test.
void touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

} // namespace

TEST(ZGServices, UniqueFilePathSkipsTakenNamesWithThreeDigits)
{
    QTemporaryDir dir;
    const QString f = dir.path();
    // The bare name comes first, then three-digit suffixes from _001. After _999 the number grows
    // to four digits instead of stopping.
    EXPECT_EQ(ZGUniqueFilePath(f, "temporary", "gif"), f + "/temporary.gif");
    touch(f + "/temporary.gif");
    EXPECT_EQ(ZGUniqueFilePath(f, "temporary", "gif"), f + "/temporary_001.gif");
    // A folder takes the name as much as a file does.
    QDir(f).mkdir("temporary_001.gif");
    EXPECT_EQ(ZGUniqueFilePath(f, "temporary", "gif"), f + "/temporary_002.gif");
    for (int n = 2; n <= 999; ++n)
        touch(f + QStringLiteral("/temporary_%1.gif").arg(n, 3, 10, QLatin1Char('0')));
    EXPECT_EQ(ZGUniqueFilePath(f, "temporary", "gif"), f + "/temporary_1000.gif");
    // Asking creates nothing.
    EXPECT_FALSE(QFileInfo::exists(f + "/temporary_1000.gif"));
}

TEST(ZGServices, CreateFolderMakesParentsAndAcceptsWhatExists)
{
    QTemporaryDir dir;
    // Missing parents are created too. Anything already at the path counts as success, nothing can
    // be made beneath a file, and an empty path fails.
    EXPECT_TRUE(ZGCreateFolder(dir.filePath("a/b/c")));
    EXPECT_TRUE(QFileInfo(dir.filePath("a/b/c")).isDir());
    touch(dir.filePath("file"));
    EXPECT_TRUE(ZGCreateFolder(dir.filePath("file"))); // something exists there
    EXPECT_FALSE(ZGCreateFolder(dir.filePath("file/sub")));
    EXPECT_FALSE(ZGCreateFolder(QString()));
}

TEST(ZGServices, TemporaryGifsFolderSitsInTheApplicationDataFolder)
{
    EXPECT_TRUE(ZGTemporaryGifsFolder().endsWith("/Loopsmith/Temporary Gifs"));
    EXPECT_TRUE(ZGTemporaryGifsFolder().startsWith(qEnvironmentVariable("XDG_DATA_HOME")));
}

TEST(ZGServices, NewTemporaryGifPathReservesDistinctNamesAcrossThreads)
{
    // The folder is cleared first so numbering starts from the bare name.
    QDir(ZGTemporaryGifsFolder()).removeRecursively();
    const QString folder = ZGTemporaryGifsFolder();
    EXPECT_EQ(ZGNewTemporaryGifPath(), folder + "/temporary.gif");
    EXPECT_EQ(ZGNewTemporaryGifPath(), folder + "/temporary_001.gif");
    // Unlike ZGUniqueFilePath, this call creates the file, which reserves the name.
    EXPECT_TRUE(QFileInfo(folder + "/temporary_001.gif").isFile());

    // Writers running at the same moment never share a name.
    QList<int> jobs(64);
    // Sixty-four concurrent calls must each get a distinct, non-empty path; after the first two
    // names they take _002 through _065.
    const QList<QString> paths = QtConcurrent::blockingMapped(jobs, [](int) { return ZGNewTemporaryGifPath(); });
    const QSet<QString> unique(paths.cbegin(), paths.cend());
    EXPECT_EQ(unique.size(), 64);
    EXPECT_FALSE(unique.contains(QString()));

    // After a "restart" the next free number continues.
    QFile::remove(folder + "/temporary.gif");
    // The freed bare name is reused first. The next call skips every taken number and continues at
    // _066.
    EXPECT_EQ(ZGNewTemporaryGifPath(), folder + "/temporary.gif");
    EXPECT_EQ(ZGNewTemporaryGifPath(), folder + "/temporary_066.gif");
    QDir(folder).removeRecursively();
}

TEST(ZGServices, NewTemporaryGifPathFailsWhenTheFolderCannotBeMade)
{
    // support is the parent of the temporary GIF folder, the application's data folder.
    const QString support = QFileInfo(ZGTemporaryGifsFolder()).path();
    QDir(support).removeRecursively();
    QDir().mkpath(QFileInfo(support).path());
    // A file in place of that folder makes creation fail, so the call returns an empty path.
    touch(support); // a file where the application's folder should be
    EXPECT_TRUE(ZGNewTemporaryGifPath().isEmpty());
    QFile::remove(support);
}

TEST(ZGServices, URLSchemeFallsBackToTheApplicationName)
{
    // The default comes from the bundled info. In the cases below, absent or empty scheme lists
    // fall back to CFBundleName as written, and with several schemes the first one wins.
    EXPECT_EQ(ZGURLScheme(), "loopsmith");
    struct Case { const char *json; const char *scheme; };
    const Case cases[] = {
        {R"({"CFBundleName":"Name"})", "Name"},
        {R"({"CFBundleName":"Name","CFBundleURLTypes":[]})", "Name"},
        {R"({"CFBundleName":"Name","CFBundleURLTypes":[{"CFBundleURLSchemes":[]}]})", "Name"},
        {R"({"CFBundleName":"Name","CFBundleURLTypes":[{"CFBundleURLSchemes":["one","two"]}]})", "one"},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        QFile f(dir.filePath("Info.json"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.json);
        f.close();
        ASSERT_TRUE(ZGLoadBundleInfo(f.fileName()));
        EXPECT_EQ(ZGURLScheme(), c.scheme) << c.json;
    }
    // The bundled info is reloaded so later tests see the usual values. A failed load returns
    // false and keeps whatever was loaded before.
    ASSERT_TRUE(ZGLoadBundleInfo(":/Info.json"));
    EXPECT_FALSE(ZGLoadBundleInfo(dir.filePath("missing.json")));
    EXPECT_EQ(ZGBundleInfoValue("CFBundleName"), "Loopsmith");
}

TEST(ZGServices, FormatDurationDropsDaysAndTruncates)
{
    struct Case { double seconds; const char *text; };
    // Whole days are dropped, so 90061 seconds shows as 01:01:01, and fractions are truncated, so
    // 59.999 shows 59 seconds.
    const Case cases[] = {
        {0, "00:00:00"}, {125.9, "00:02:05"}, {59.999, "00:00:59"},
        {86400 + 3600 + 60 + 1, "01:01:01"}, {23 * 3600 + 59 * 60 + 59, "23:59:59"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZGFormatDuration(c.seconds), c.text) << c.seconds;
}

// Durations a broken movie may claim: beyond 64-bit seconds, infinite, not a number.
TEST(ZGServices, FormatDurationOfDurationsNoMovieHas)
{
    struct Case { double seconds; const char *text; };
    // Infinite and not-a-number values give zero, and finite values beyond the 64-bit range still
    // give a time of day rather than failing.
    const Case cases[] = {
        {5.011722466708226e+232, "03:07:44"}, {9223372036854775808.0, "15:30:08"}, {1e300, "17:36:00"},
        {std::numeric_limits<double>::infinity(), "00:00:00"}, {std::numeric_limits<double>::quiet_NaN(), "00:00:00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZGFormatDuration(c.seconds), c.text) << c.seconds;
}

TEST(ZGPreferences, FreshStoreAnswersTheRegisteredDefaults)
{
    QTemporaryDir dir;
    ZGUserDefaults store(dir.filePath("prefs.ini"));
    ZGRegisterDefaults(&store);
    // The default is registered as the float 0.1f, so the double read back is that float widened,
    // not exactly 0.1.
    EXPECT_EQ(store.doubleForKey(kFrameDelay), double(0.1f));
    EXPECT_NE(store.doubleForKey(kFrameDelay), 0.1);
    EXPECT_EQ(store.integerForKey(kFPS), 10);
    EXPECT_EQ(store.integerForKey(kSizeIndex), 9);
    EXPECT_EQ(store.integerForKey(kSizeMode), 1);
    EXPECT_EQ(store.integerForKey(kVideoFrameCount), 24);
    EXPECT_TRUE(store.boolForKey(kOptimizeGIFQuality));
    EXPECT_TRUE(store.boolForKey(kShowSaveInfo));
    // The rate key carries a prefix ahead of _RateKey, and it starts out false with a count of 0.
    EXPECT_FALSE(store.boolForKey(ZGRateKey()));
    EXPECT_EQ(ZGRateKey(), "0.1.0_RateKey");
    EXPECT_EQ(store.integerForKey(ZGRateCountKey()), 0);
    // Registration writes nothing.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("prefs.ini")));
}

TEST(ZGPreferences, StoredValuesWinAndSurviveAReopen)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("prefs.ini");
    {
        ZGUserDefaults store(path);
        ZGRegisterDefaults(&store);
        store.setFloat(0.25f, kFrameDelay);
        store.setBool(false, kShowSaveInfo);
        store.setInteger(3, kFPS);
        EXPECT_TRUE(store.synchronize());
    }
    ZGUserDefaults store(path);
    // Defaults are registered again, yet the stored values win. Removing a key brings its default
    // back.
    ZGRegisterDefaults(&store);
    EXPECT_FLOAT_EQ(store.floatForKey(kFrameDelay), 0.25f);
    EXPECT_FALSE(store.boolForKey(kShowSaveInfo));
    EXPECT_EQ(store.integerForKey(kFPS), 3);
    store.removeObjectForKey(kFPS);
    EXPECT_EQ(store.integerForKey(kFPS), 10);
}

TEST(ZGPreferences, UnreadableOrGarbageFilesStartFromTheDefaults)
{
    QTemporaryDir dir;
    const QString garbage = dir.filePath("garbage.ini");
    QFile f(garbage);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A mix of zero, high and control bytes with stray brackets, meant not to parse as settings.
    f.write(QByteArray("\x00\xff[[[=\n\x01kFPS", 13));
    f.close();
    const QString folder = dir.filePath("folder.ini");
    QDir().mkpath(folder);
    // Unparsable content, a folder in place of a file, and a path under missing folders must all
    // fall back to the registered defaults.
    for (const QString &path : {garbage, folder, dir.filePath("missing/deeper/prefs.ini")}) {
        ZGUserDefaults store(path);
        ZGRegisterDefaults(&store);
        EXPECT_EQ(store.integerForKey(kFPS), 10) << path.toStdString();
        EXPECT_TRUE(store.boolForKey(kOptimizeGIFQuality)) << path.toStdString();
    }
}
