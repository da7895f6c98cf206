/*
 * Tests ZGCopyFileReplacing and ZGPathReplacingExtension against real files in a fresh temporary
 * folder per test. SetUp writes source.gif, so each copy test starts with one source file. path,
 * write and read map short names into that folder, and entries lists everything in it, hidden
 * names included, so a leftover temporary file makes a listing comparison fail. The copy tests
 * check the replaced contents, the kept permission bits, and that every failing call leaves the
 * folder exactly as it was.
 */
#include "Utility/ZGFileCopy.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class ZGFileCopyTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Asserting here stops the test before any copy is tried if the folder could not be
        // created.
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(write("source.gif", "new picture"));
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    bool write(const QString &name, const QByteArray &data) const
    {
        QFile file(path(name));
        // Succeeds only if the file opens and every byte is written, so a short write counts as a
        // failure.
        return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
    }

    QByteArray read(const QString &name) const
    {
        QFile file(path(name));
        // A missing or unreadable file reads as an empty array, so a comparison with the expected
        // text fails instead of aborting.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Every entry below the test folder: a temporary file left behind shows up here.
    QStringList entries() const
    {
        QStringList names;
        for (const QFileInfo &info : QDir(dir.path()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            names.append(info.fileName());
        return names;
    }

    QTemporaryDir dir;
};

TEST_F(ZGFileCopyTest, WritesANewTargetAndReplacesAnOldOne)
{
    // The first copy creates saved.gif; the second copy, made after source.gif changes, must
    // overwrite it rather than keep the first contents.
    EXPECT_TRUE(ZGCopyFileReplacing(path("source.gif"), path("saved.gif")));
    EXPECT_EQ(read("saved.gif"), "new picture");

    ASSERT_TRUE(write("source.gif", "second picture"));
    EXPECT_TRUE(ZGCopyFileReplacing(path("source.gif"), path("saved.gif")));
    EXPECT_EQ(read("saved.gif"), "second picture");
    EXPECT_EQ(read("source.gif"), "second picture"); // the written GIF stays for the next export
    // Exactly these two names: neither copy may leave a temporary file beside the target.
    EXPECT_EQ(entries(), QStringList({"saved.gif", "source.gif"}));
}

TEST_F(ZGFileCopyTest, KeepsTheOldTargetsPermissions)
{
    ASSERT_TRUE(write("saved.gif", "old"));
    ASSERT_EQ(chmod(QFile::encodeName(path("saved.gif")).constData(), 0640), 0);
    ASSERT_TRUE(ZGCopyFileReplacing(path("source.gif"), path("saved.gif")));
    struct stat st{};
    ASSERT_EQ(stat(QFile::encodeName(path("saved.gif")).constData(), &st), 0);
    // Only the nine permission bits are compared, so the file-type bits in st_mode do not affect
    // the result.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// Failures that hold even for the superuser, who may write anywhere.
TEST_F(ZGFileCopyTest, FailureKeepsTheOldTargetAndLeavesNoTemporary)
{
    struct Case {
        const char *name;
        const char *source;
        const char *target;
    };
    ASSERT_TRUE(write("old.gif", "old picture"));
    ASSERT_TRUE(QDir().mkpath(path("folder.gif/inside")));
    ASSERT_TRUE(write("folder.gif/inside/keep", "kept"));
    ASSERT_TRUE(write("plainfile", "not a folder"));
    // Snapshot taken after all fixtures exist; each failing case must leave precisely these
    // entries.
    const QStringList before = entries();
    const Case cases[] = {
        {"missing source", "nothing.gif", "old.gif"},
        {"source is a folder", "folder.gif", "old.gif"},
        {"target is a folder", "source.gif", "folder.gif"},
        {"target's folder is a file", "source.gif", "plainfile/saved.gif"},
        {"no target", "source.gif", ""},
    };
    for (const Case &c : cases) {
        // An empty target in the table becomes a null QString rather than a path into the test
        // folder.
        const QString target = *c.target ? path(c.target) : QString();
        EXPECT_FALSE(ZGCopyFileReplacing(path(c.source), target)) << c.name;
        EXPECT_EQ(read("old.gif"), "old picture") << c.name;
        // A folder used as the target must keep its contents, not be replaced or emptied.
        EXPECT_EQ(read("folder.gif/inside/keep"), "kept") << c.name;
        EXPECT_EQ(entries(), before) << c.name;
    }
}

// Only the file name's last extension changes. A dot in a folder name (u.v) is ignored, a name
// starting with a dot keeps that dot as part of the name, and a trailing dot is dropped before gif
// is added.
TEST(ZGPathReplacingExtension, ReplacesOnlyTheFileNamesLastExtension)
{
    struct Case {
        const char *path;
        const char *expected;
    };
    const Case cases[] = {
        {"/home/u/picture.png", "/home/u/picture.gif"},
        {"/home/u/picture.gif", "/home/u/picture.gif"},
        {"/home/u/picture", "/home/u/picture.gif"},
        {"/home/u/holiday.2024.png", "/home/u/holiday.2024.gif"},
        {"/home/u.v/picture", "/home/u.v/picture.gif"},
        {"/home/u/.hidden", "/home/u/.hidden.gif"},
        {"/home/u/picture.", "/home/u/picture.gif"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZGPathReplacingExtension(c.path, "gif").toStdString(), c.expected) << c.path;
}

} // namespace
