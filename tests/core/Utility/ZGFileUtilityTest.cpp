/*
 * Tests the file helpers: size text, bitmap type by extension, image and movie detection,
 * recursive and extension-based listing, and loading a picture. Each test gets a fresh temporary
 * folder, and writeImage, writeBytes and writeSized create files in it. writeImage and writeBytes
 * also create any parent folders. TearDown clears the system-version override and resets the
 * default locale, because the size-text tests change both. The detection cases mix real files with
 * folders, a named pipe, empty files and mislabelled content, so both the extension path and the
 * content path get exercised.
 */
#include "Platform/ZGSystemVersion.h"
#include "Utility/ZGFileUtility.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

// Readable failure messages for paths.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// A 1 x 1 GIF (Qt reads GIF but cannot write it).
const QByteArray kTinyGif = QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                                       ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                                       35);

// Per-test fixture: the temporary folder is removed with the fixture, so files never carry over
// between tests.
class ZGFileUtility : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override
    {
        // An empty string drops the override, so later tests see the real system version again.
        ZGSetSystemVersionForTesting(QString());
        QLocale::setDefault(QLocale::system());
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    // With a null format, QImage::save picks the format from the file's extension, so the name
    // decides what kind of file is written.
    QString writeImage(const QString &name, const char *format = nullptr)
    {
        QImage image(8, 6, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QDir().mkpath(QFileInfo(path(name)).path());
        EXPECT_TRUE(image.save(path(name), format)) << name.toStdString();
        return path(name);
    }

    QString writeBytes(const QString &name, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path(name)).path());
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path(name);
    }

    // Only the byte count matters for size-text cases, so a large size can be tested without
    // writing real data.
    QString writeSized(const QString &name, qint64 size)
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(file.resize(size)); // sparse: takes no space
        return path(name);
    }

    QTemporaryDir dir;
};

// The start of an MP4 file: a "ftyp" box naming the isom brand.
const QByteArray kMp4Start = QByteArray("\x00\x00\x00\x18" "ftypisom\x00\x00\x02\x00" "isomiso2", 24);

// The version of the system (a Linux distribution's, say 10.4 or 22.04) never
// changes how a size reads.
TEST_F(ZGFileUtility, SizeTextIsTheSameOnEverySystem)
{
    // Pinning the locale keeps the decimal separator a point, so only the system version varies
    // across the loop.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const char *version : {"10.7.5", "6.1", "22.04"}) {
        ZGSetSystemVersionForTesting(version);
        EXPECT_EQ(ZGFileSizeText(writeSized("1500", 1500)), "1.50 kB") << version;
        // 3 * 1024 * 1024 = 3145728 bytes, which at 1000 bytes per kB reads as 3.15 MB; this shows
        // the units are decimal, not binary.
        EXPECT_EQ(ZGFileSizeText(writeSized("3m", 3 * 1024 * 1024)), "3.15 MB") << version;
    }
}

TEST_F(ZGFileUtility, SizeTextUsesDecimalUnitsInTheUsersLocale)
{
    ZGSetSystemVersionForTesting("10.8");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Below 1000 the count is shown whole, in bytes.
    EXPECT_EQ(ZGFileSizeText(writeSized("a", 500)), "500 bytes");
    EXPECT_EQ(ZGFileSizeText(writeSized("b", 1500)), "1.50 kB");
    EXPECT_EQ(ZGFileSizeText(writeSized("c", 2100000)), "2.10 MB");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The German locale turns the separator into a comma, the same size otherwise.
    EXPECT_EQ(ZGFileSizeText(writeSized("d", 1500)), "1,50 kB");
}

TEST_F(ZGFileUtility, SizeTextOfMissingFileIsEmpty)
{
    // Both a missing file and a null path must give a null string, not merely an empty one.
    EXPECT_TRUE(ZGFileSizeText(path("missing")).isNull());
    EXPECT_TRUE(ZGFileSizeText(QString()).isNull());
}

// Matching is exact and case-sensitive: a.PNG, a.jpeg, a name with no extension, an empty path and
// an extension on a folder segment all fall back to JPEG.
TEST_F(ZGFileUtility, BitmapTypeByExactExtension)
{
    const struct {
        const char *path;
        ZGBitmapType expected;
    } cases[] = {
        {"a.jpg", ZGBitmapTypeJPEG}, {"a.tiff", ZGBitmapTypeTIFF}, {"a.tif", ZGBitmapTypeTIFF},
        {"a.bmp", ZGBitmapTypeBMP},  {"a.gif", ZGBitmapTypeGIF},   {"/x/a.png", ZGBitmapTypePNG},
        {"a.PNG", ZGBitmapTypeJPEG}, {"a.jpeg", ZGBitmapTypeJPEG}, {"noextension", ZGBitmapTypeJPEG},
        {"", ZGBitmapTypeJPEG},      {"dir.png/file", ZGBitmapTypeJPEG},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZGBitmapTypeForPath(QString::fromLatin1(c.path)), c.expected) << c.path;
}

TEST_F(ZGFileUtility, RecognisesCommonPictureFormats)
{
    // The GIF comes from fixed bytes because Qt cannot write GIF; every other format is saved
    // through Qt, chosen by its extension.
    QStringList files{writeBytes("a.gif", kTinyGif)};
    for (const char *name : {"a.png", "a.jpg", "a.jpeg", "a.bmp", "a.tif", "a.tiff", "a.webp"})
        files.append(writeImage(QString::fromLatin1(name)));
    for (const QString &file : files) {
        EXPECT_TRUE(ZGIsImageFile(file)) << file.toStdString();
        EXPECT_FALSE(ZGIsMovieFile(file)) << file.toStdString();
    }
}

// A picture or movie extension alone is not enough: folders and a named pipe are rejected. A
// recognised picture extension is then accepted without checking content, while files without one,
// or with an unknown one, are judged by their bytes.
TEST_F(ZGFileUtility, TypeTestsOnOddFiles)
{
    QDir().mkpath(path("folder.png"));
    QDir().mkpath(path("folder.mp4"));
    const QString pipe = path("pipe.png");
    // mkfifo creates a pipe that carries a picture extension but is not a regular file.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString pngWithoutExtension = writeImage("photo", "PNG");
    const struct {
        const char *name;
        QString path;
        bool image;
        bool movie;
    } cases[] = {
        {"missing path", path("missing.png"), false, false},
        {"no path", QString(), false, false},
        {"folder named like a picture", path("folder.png"), false, false},
        {"folder named like a movie", path("folder.mp4"), false, false},
        {"named pipe", pipe, false, false},
        {"PNG content without extension", pngWithoutExtension, true, false},
        {"empty file without extension", writeBytes("empty", {}), false, false},
        {"text without extension", writeBytes("notes", "just some words\n"), false, false},
        // By extension: decoding such a file fails later.
        {"text named x.jpg", writeBytes("x.jpg", "just some words\n"), true, false},
        {"empty file named x.png", writeBytes("x.png", {}), true, false},
        {"unknown extension, PNG content", writeImage("photo.qqqz", "PNG"), true, false},
        {"movie by extension", writeBytes("clip.mp4", kMp4Start), false, true},
        {"movie by extension, other container", writeBytes("clip.mov", kMp4Start), false, true},
        {"movie by content", writeBytes("clip", kMp4Start), false, true},
        {"text file", writeBytes("readme.txt", "words\n"), false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ZGIsImageFile(c.path), c.image) << c.name;
        EXPECT_EQ(ZGIsMovieFile(c.path), c.movie) << c.name;
    }
}

// Each Contains helper is true as soon as one path matches, and an empty list gives false.
TEST_F(ZGFileUtility, ContainsTestsNeedOneMatch)
{
    const QString picture = writeImage("a.png");
    const QString movie = writeBytes("b.mp4", kMp4Start);
    const QString text = writeBytes("c.txt", "words");
    EXPECT_TRUE(ZGContainsMovieFile({picture, movie}));
    EXPECT_TRUE(ZGContainsImageFile({text, picture}));
    EXPECT_FALSE(ZGContainsMovieFile({picture, text}));
    // A missing file named like a picture does not count as an image.
    EXPECT_FALSE(ZGContainsImageFile({movie, text, path("missing.png")}));
    EXPECT_FALSE(ZGContainsMovieFile({}));
    EXPECT_FALSE(ZGContainsImageFile({}));
}

// The search descends through every subfolder depth and includes hidden files and folders. It
// skips the text file and a folder named like a picture, and returns paths built on the given
// folder.
TEST_F(ZGFileUtility, ListsPicturesAtAnyDepthIncludingHidden)
{
    writeImage("stickers/a.png");
    writeBytes("stickers/sub/deeper/b.gif", kTinyGif);
    writeImage("stickers/.hidden/c.png");
    writeImage("stickers/.d.png");
    writeBytes("stickers/notes.txt", "words");
    QDir().mkpath(path("stickers/folder.png"));
    const QString folder = path("stickers");
    QStringList found = ZGListImageFilesBelow(folder);
    // Sorted here because the order of results is not part of what is checked.
    found.sort();
    EXPECT_EQ(found, QStringList({folder + "/.d.png", folder + "/.hidden/c.png", folder + "/a.png",
                                  folder + "/sub/deeper/b.gif"}));
}

TEST_F(ZGFileUtility, ListingMissingFolderOrFileIsEmpty)
{
    EXPECT_TRUE(ZGListImageFilesBelow(path("missing")).isEmpty());
    // A path to a file rather than a folder lists nothing.
    EXPECT_TRUE(ZGListImageFilesBelow(writeImage("a.png")).isEmpty());
    EXPECT_TRUE(ZGListImageFilesBelow(QString()).isEmpty());
}

TEST_F(ZGFileUtility, ExtensionListingIgnoresCaseAndHiddenNames)
{
    writeBytes("effects/effect.xml", "<a/>");
    writeBytes("effects/.hidden.xml", "<a/>");
    writeBytes("effects/other.txt", "x");
    // The upper-case XML still matches effect.xml; the hidden .hidden.xml and the non-matching
    // other.txt are left out.
    EXPECT_EQ(ZGListFilesWithExtension(path("effects"), "XML", false), QStringList{path("effects/effect.xml")});
}

TEST_F(ZGFileUtility, CreatesFirstPictureAtFullSize)
{
    // The picture keeps its 8 x 6 size and its red pixels. Text behind a jpg name, a missing file
    // and a null path each yield a null image.
    const QImage image = ZGCreateImageFromFile(writeImage("a.png"));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(8, 6));
    EXPECT_EQ(image.pixelColor(3, 3), QColor(Qt::red));
    EXPECT_TRUE(ZGCreateImageFromFile(writeBytes("x.jpg", "just some words\n")).isNull());
    EXPECT_TRUE(ZGCreateImageFromFile(path("missing.png")).isNull());
    EXPECT_TRUE(ZGCreateImageFromFile(QString()).isNull());
}

} // namespace
