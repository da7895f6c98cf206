/*
 * Tests ZGSizeManager and ZGSizeItem. ZGSizeManager lists 17 preset sizes, then a separator index,
 * then the custom sizes a user adds. ZGSizeItem stores the entered sides plus a landscape flag and
 * reports the oriented size. Custom sizes load from a JSON array file at the path given to the
 * constructor and are written back only by saveCustomSizes. Most tests use their own QTemporaryDir
 * path, and a file that fails to load leaves the list empty, stays untouched until the next save,
 * and its content is then kept as a backup.
 */
#include "Canvas/ZGCustomSizeRules.h"
#include "Canvas/ZGSizeManager.h"
#include "Platform/ZGFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An ASSERT_TRUE inside a void helper returns from the helper only, so the calling test goes on.
void writeAll(const QString &path, const QByteArray &data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// --- Presets and orientation ---------------------------------------------------

struct PresetCase
{
    const char *name;
    qint64 index;
    const char *title;
    QSizeF oriented;
};

class Presets : public testing::TestWithParam<PresetCase>
{
};

TEST_P(Presets, CombinedIndexGivesThePresetWithItsOwnFlag)
{
    QTemporaryDir dir;
    ZGSizeManager sizes(dir.filePath(QStringLiteral("customSize")));
    // One combined index covers the presets first, and each preset carries its own landscape flag,
    // which decides the oriented size.
    const ZGSizeItem *item = sizes.sizeItemAtIndex(GetParam().index);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->name(), QString::fromLatin1(GetParam().title));
    EXPECT_EQ(item->sizeWithOrientation(), GetParam().oriented);
}

INSTANTIATE_TEST_SUITE_P(SizeList, Presets,
    testing::Values(PresetCase{"First", 0, "88 x 31 pixel", {88, 31}},
                    PresetCase{"SquareIsLandscape", 5, "(1:1) 60 x 60 pixel", {60, 60}},
                    PresetCase{"TallPortrait", 8, "(1:2) 120 x 240 pixel", {120, 240}},
                    PresetCase{"DefaultIndex", 9, "(3:2) 360 x 240 pixel", {360, 240}},
                    // Made with the landscape flag off although it is wider than tall.
                    PresetCase{"WideMadePortrait", 12, "(4:3) 120 x 90 pixel", {90, 120}},
                    PresetCase{"Last", 16, "(8:5) 640 x 400 pixel", {640, 400}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SizeList, HasNoItemAtTheSeparatorOrOutside)
{
    QTemporaryDir dir;
    ZGSizeManager sizes(dir.filePath(QStringLiteral("customSize")));
    EXPECT_EQ(sizes.presetSizeCount(), 17);
    EXPECT_EQ(sizes.sizeCount(), 17);
    // Index 17 is the separator before custom sizes, so it has no item even though sizeCount
    // reports 17. kNotFound is also rejected.
    for (qint64 index : {qint64(-1), qint64(17), qint64(18), ZGSizeManager::kNotFound})
        EXPECT_EQ(sizes.sizeItemAtIndex(index), nullptr) << index;
}

struct OrientationCase
{
    const char *name;
    QSizeF size;
    bool landscape;
    QSizeF oriented;
};

class Orientation : public testing::TestWithParam<OrientationCase>
{
};

TEST_P(Orientation, SwapsOnlyTheView)
{
    // Landscape puts the longer side first and portrait puts the shorter side first, so the two
    // mismatched cases swap. The stored size never changes.
    ZGSizeItem item(QStringLiteral("x"), GetParam().size, true);
    item.setIsLandscape(GetParam().landscape);
    EXPECT_EQ(item.sizeWithOrientation(), GetParam().oriented);
    EXPECT_EQ(item.size(), GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(SizeItem, Orientation,
    testing::Values(OrientationCase{"WideLandscape", {336, 280}, true, {336, 280}},
                    OrientationCase{"WidePortrait", {336, 280}, false, {280, 336}},
                    OrientationCase{"TallLandscape", {120, 240}, true, {240, 120}},
                    OrientationCase{"TallPortrait", {120, 240}, false, {120, 240}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SizeItem, SettingTheSizeSetsTheOrientationAndEqualityIgnoresCase)
{
    ZGSizeItem item(QStringLiteral("Logo"), QSizeF(200, 100), false);
    EXPECT_FALSE(item.isLandscape());
    // setSize recomputes the flag from the sides, and a square counts as landscape.
    item.setSize(QSizeF(100, 100));
    EXPECT_TRUE(item.isLandscape());
    item.setSize(QSizeF(100, 300));
    EXPECT_FALSE(item.isLandscape());

    const ZGSizeItem lower(QStringLiteral("logo"), QSizeF(100, 300), false);
    // Equality compares names without case, and compares oriented sizes. (LOGO, 300 x 100,
    // portrait) orients to 100 x 300 and matches, while the same sides as landscape orient to 300
    // x 100 and do not.
    EXPECT_TRUE(item.isEqualToItem(lower));
    // Equal oriented sizes count, whatever was entered.
    EXPECT_TRUE(item.isEqualToItem(ZGSizeItem(QStringLiteral("LOGO"), QSizeF(300, 100), false)));
    EXPECT_FALSE(item.isEqualToItem(ZGSizeItem(QStringLiteral("logo"), QSizeF(100, 300), true)));
    EXPECT_FALSE(item.isEqualToItem(ZGSizeItem(QStringLiteral("logo2"), QSizeF(100, 300), false)));
}

// --- Custom sizes --------------------------------------------------------------

TEST(CustomSizes, FollowTheSeparatorAndKeepTheirAddress)
{
    QTemporaryDir dir;
    ZGSizeManager sizes(dir.filePath(QStringLiteral("customSize")));
    ZGSizeItem *a = sizes.addCustomSize(ZGSizeItem(QStringLiteral("A"), QSizeF(100, 200), false));
    ZGSizeItem *b = sizes.addCustomSize(ZGSizeItem(QStringLiteral("B"), QSizeF(300, 200), true));
    // sizeCount counts presets and custom sizes but not the separator, while custom indexes sit
    // one past it: 17 + 2 = 19 items, at indexes 0 to 16 and 18 to 19.
    EXPECT_EQ(sizes.sizeCount(), 19);
    EXPECT_EQ(sizes.sizeItemAtIndex(17), nullptr);
    EXPECT_EQ(sizes.sizeItemAtIndex(18), a);
    EXPECT_EQ(sizes.sizeItemAtIndex(19), b);
    EXPECT_EQ(sizes.sizeItemAtIndex(20), nullptr);
    EXPECT_EQ(sizes.customSizeItemAtIndex(-1), nullptr);
    EXPECT_EQ(sizes.customSizeItemAtIndex(2), nullptr);
    EXPECT_EQ(sizes.indexOfCustomSizeItem(b), 1);

    // An equal copy is not the list's item.
    const ZGSizeItem copy = *b;
    EXPECT_EQ(sizes.indexOfCustomSizeItem(&copy), ZGSizeManager::kNotFound);

    // Fifty more additions must not move earlier items, so pointers returned by addCustomSize stay
    // usable as the list grows.
    for (int i = 0; i < 50; ++i)
        sizes.addCustomSize(ZGSizeItem(QStringLiteral("C%1").arg(i), QSizeF(60, 60), true));
    EXPECT_EQ(sizes.customSizeItemAtIndex(0), a);

    sizes.removeCustomSizeAtIndex(0);
    // Out-of-range removals are ignored. Of 52 custom sizes only index 0 goes, leaving 51, with b
    // moved up to combined index 18.
    sizes.removeCustomSizeAtIndex(-1);
    sizes.removeCustomSizeAtIndex(500);
    EXPECT_EQ(sizes.sizeItemAtIndex(18), b);
    EXPECT_EQ(sizes.customSizeCount(), 51);
}

TEST(CustomSizes, NewNamesTakeTheFirstFreeUntitled)
{
    struct Case
    {
        QStringList existing;
        QString expected;
    };
    // The plain name comes first, then Untitled_1, Untitled_2 and so on, taking the lowest name
    // not in the list, even when there is a gap before a taken suffix.
    const Case cases[] = {
        {{}, QStringLiteral("Untitled")},
        {{QStringLiteral("Untitled"), QStringLiteral("Untitled_1")}, QStringLiteral("Untitled_2")},
        {{QStringLiteral("Untitled_1")}, QStringLiteral("Untitled")},
        // Exact and case-sensitive.
        {{QStringLiteral("untitled")}, QStringLiteral("Untitled")},
        {{QStringLiteral("Untitled"), QStringLiteral("Untitled_2")}, QStringLiteral("Untitled_1")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ZGUntitledCustomSizeName(c.existing), c.expected) << c.existing.join(u',').toStdString();
    }
}

TEST(CustomSizes, SidesAreClampedTo60Through2000)
{
    struct Case
    {
        double side;
        double value;
        bool outOfRange;
    };
    // Values from 60 to 2000 pass with their fractions. Anything else, NaN included, is set to a
    // bound (60 for NaN and negatives) and flagged out of range.
    const Case cases[] = {{59, 60, true},       {60, 60, false},     {123.6, 123.6, false},
                          {2000, 2000, false},  {2000.5, 2000, true}, {-5, 60, true},
                          {std::nan(""), 60, true}, {1e300, 2000, true}};
    for (const Case &c : cases) {
        const ZGClampedSide clamped = ZGClampCustomSide(c.side);
        EXPECT_EQ(clamped.value, c.value) << c.side;
        EXPECT_EQ(clamped.outOfRange, c.outOfRange) << c.side;
    }
}

// --- The custom-size file ------------------------------------------------------

TEST(CustomSizeFile, RoundTripsNamesSizesAndFlags)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nested/folder/customSize"));
    {
        ZGSizeManager sizes(path);
        EXPECT_FALSE(sizes.foundUnreadableFile());
        EXPECT_TRUE(QFileInfo(path).dir().exists()); // the folder is made at start
        sizes.addCustomSize(ZGSizeItem(QStringLiteral("Banner \"wide\" é"), QSizeF(1999.5, 60), true));
        // The flag as chosen is kept even when it disagrees with the sides.
        sizes.addCustomSize(ZGSizeItem(QStringLiteral("Odd"), QSizeF(400, 300), false));
        ASSERT_TRUE(sizes.saveCustomSizes());
    }
    ZGSizeManager again(path);
    EXPECT_FALSE(again.foundUnreadableFile());
    ASSERT_EQ(again.customSizeCount(), 2);
    EXPECT_EQ(again.customSizeItemAtIndex(0)->name(), QStringLiteral("Banner \"wide\" é"));
    EXPECT_EQ(again.customSizeItemAtIndex(0)->size(), QSizeF(1999.5, 60));
    EXPECT_TRUE(again.customSizeItemAtIndex(0)->isLandscape());
    EXPECT_EQ(again.customSizeItemAtIndex(1)->size(), QSizeF(400, 300));
    EXPECT_FALSE(again.customSizeItemAtIndex(1)->isLandscape());
    // A save over a readable or absent file leaves no backup.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".bak")));

    // Removing all and saving leaves an empty list, not a missing file.
    again.removeCustomSizeAtIndex(1);
    again.removeCustomSizeAtIndex(0);
    ASSERT_TRUE(again.saveCustomSizes());
    EXPECT_EQ(ZGSizeManager(path).customSizeCount(), 0);
    EXPECT_TRUE(QFile::exists(path));
}

struct CorruptCase
{
    const char *name;
    QByteArray content;
};

class CorruptFile : public testing::TestWithParam<CorruptCase>
{
};

TEST_P(CorruptFile, StartsEmptyAndIsKeptAsideWhenReplaced)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("customSize"));
    writeAll(path, GetParam().content);
    ZGSizeManager sizes(path);
    // An unreadable file is reported and yields an empty list. The first save clears the flag and
    // keeps the old bytes as customSize.bak before writing the new list.
    EXPECT_TRUE(sizes.foundUnreadableFile());
    EXPECT_EQ(sizes.customSizeCount(), 0);
    EXPECT_EQ(readAll(path), GetParam().content); // reading never touches it

    sizes.addCustomSize(ZGSizeItem(QStringLiteral("New"), QSizeF(360, 240), true));
    ASSERT_TRUE(sizes.saveCustomSizes());
    EXPECT_FALSE(sizes.foundUnreadableFile());
    EXPECT_EQ(readAll(path + QStringLiteral(".bak")), GetParam().content);
    EXPECT_EQ(ZGSizeManager(path).customSizeCount(), 1);
}

// This is one valid entry, but on its own it is a root object rather than the array the file must
// hold.
const QByteArray kGood = R"({"name": "A", "size": {"width": 100, "height": 200}, "orientation": false})";

// The loader rejects the whole file for any bad entry and does not clamp. A side of 0 or 2e9 fails
// instead of becoming 60 or 2000, and 1e400 overflows a double.
INSTANTIATE_TEST_SUITE_P(CustomSizeFile, CorruptFile,
    testing::Values(
        CorruptCase{"NotJson", "this is not json"},
        CorruptCase{"Binary", QByteArray("\x00\xff\x10\x80", 4)},
        CorruptCase{"Empty", ""},
        CorruptCase{"RootObject", kGood},
        CorruptCase{"NameNotText", R"([{"name": 5, "size": {"width": 100, "height": 200}, "orientation": true}])"},
        CorruptCase{"SizeAsText", R"([{"name": "A", "size": "100x200", "orientation": true}])"},
        CorruptCase{"OrientationAsText", R"([{"name": "A", "size": {"width": 100, "height": 200}, "orientation": "yes"}])"},
        CorruptCase{"MissingHeight", R"([{"name": "A", "size": {"width": 100}, "orientation": true}])"},
        CorruptCase{"SideTooSmall", R"([{"name": "A", "size": {"width": 0, "height": 200}, "orientation": true}])"},
        CorruptCase{"SideTooLarge", R"([{"name": "A", "size": {"width": 100, "height": 2e9}, "orientation": true}])"},
        CorruptCase{"NumberBeyondDouble", R"([{"name": "A", "size": {"width": 1e400, "height": 200}, "orientation": true}])"},
        CorruptCase{"OneBadAmongGood", "[" + kGood + R"(, {"name": "B"}])"},
        // A good list, but larger than the 4 MB a custom-size file may be.
        CorruptCase{"LargerThanFourMegabytes", "[" + kGood + "]" + QByteArray(4 * 1024 * 1024, ' ')}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CustomSizeFile, AnEarlierBackupIsNotOverwritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("customSize"));
    writeAll(path + QStringLiteral(".bak"), "older");
    writeAll(path, "broken");
    ZGSizeManager sizes(path);
    ASSERT_TRUE(sizes.saveCustomSizes());
    EXPECT_EQ(readAll(path + QStringLiteral(".bak")), QByteArray("older"));
    // With customSize.bak already taken, the unreadable file goes to customSize_001.bak, so
    // earlier backups survive.
    EXPECT_EQ(readAll(path + QStringLiteral("_001.bak")), QByteArray("broken"));
}

TEST(CustomSizeFile, OnlyRegularFilesAreRead)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe/customSize"));
    QDir().mkpath(dir.filePath(QStringLiteral("pipe")));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // A FIFO at the path is reported as unreadable without being opened.
    ZGSizeManager fromPipe(pipe); // would block for ever if the pipe were opened
    EXPECT_TRUE(fromPipe.foundUnreadableFile());
    EXPECT_EQ(fromPipe.customSizeCount(), 0);

    const QString folder = dir.filePath(QStringLiteral("folder/customSize"));
    QDir().mkpath(folder);
    ZGSizeManager fromFolder(folder);
    EXPECT_TRUE(fromFolder.foundUnreadableFile());
    fromFolder.addCustomSize(ZGSizeItem(QStringLiteral("A"), QSizeF(360, 240), true));
    ASSERT_TRUE(fromFolder.saveCustomSizes());
    // A folder at the path is also unreadable. Saving moves the folder itself aside to
    // customSize.bak and writes a regular file in its place.
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral(".bak")).isDir());
    EXPECT_EQ(ZGSizeManager(folder).customSizeCount(), 1);
}

TEST(CustomSizeFile, WithoutADataFolderNothingIsReadOrWritten)
{
    // An empty path loads nothing and makes saving report failure.
    ZGSizeManager sizes{QString()};
    EXPECT_EQ(sizes.customSizeCount(), 0);
    EXPECT_FALSE(sizes.saveCustomSizes());
}

TEST(CustomSizeFile, TheProcessWideListLivesInTheDataFolder)
{
    EXPECT_EQ(ZGSizeManager::sizeManager().path(), ZGApplicationSupportFolder() + QStringLiteral("/customSize"));
    // sizeManager() returns one shared instance for the process, placed at customSize inside
    // ZGApplicationSupportFolder.
    EXPECT_EQ(&ZGSizeManager::sizeManager(), &ZGSizeManager::sizeManager());
    EXPECT_EQ(ZGSizeManager::sizeManager().presetSizeCount(), 17);
}

} // namespace
