// Every command of loopsmith-cli ends with the exit code its help lists: 0 done,
// 1 failed, 2 bad usage.
#include "ZGCliRun.h"
#include "ZGTestFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One command line run against the tool, the exit code it must end with, and a text it must print.
struct ExitCase
{
    // The placeholders are replaced before splitting, by argsOf.
    const char *args; // separated by spaces; {photo}, {out} and {dir} name the fixture's files
    int exitCode;
    // An empty text passes for any output, since every string contains the empty string.
    const char *says; // a text on stdout (exit 0) or stderr (1, 2); empty: not checked
};

// The cases test limits from both sides. 10000 pixels and 655350 ms pass while 10001 and 655351
// fail, and hue 3.1416 passes while 3.2 fails. Missing or unreadable inputs end with 1, while bad
// options end with 2.
const ExitCase kCases[] = {
    {"--help", 0, "exit status:"},
    {"-h", 0, "2                        bad usage"},
    {"--version", 0, "loopsmith-cli"},
    {"--version extra", 2, "takes no arguments"},
    {"help", 0, "1                        failed"},
    {"help make", 0, "exit status:"},
    {"help effects", 0, "effects"},
    {"help help", 0, "help"},
    {"help bogus", 2, "unknown command: bogus"},
    {"help make effects", 2, "one command at most"},
    {"make --help", 0, "exit status:"},
    {"effects -h", 0, "colour effects"},
    {"", 2, "no command given"},
    {"bogus", 2, "unknown command: bogus"},
    {"--bogus", 2, "unknown option: --bogus"},
    {"effects", 0, "0\t"},
    {"effects extra", 2, "takes no arguments"},
    {"make", 2, "no output file"},
    {"make -o", 2, "-o needs a value"},
    {"make -o {out}", 2, "no input files"},
    {"make -o {out} --bogus {photo}", 2, "unknown option: --bogus"},
    {"make -o {out} --shadow {photo}", 2, "--shadow needs a --text"},
    {"make -o {out} --size 65536x10 {photo}", 2, "each side 1 to 10000 pixels"},
    {"make -o {out} --size 10001x10 {photo}", 2, "each side 1 to 10000 pixels"},
    {"make -o {out} --delay 655351 {photo}", 2, "at most 655350 ms"},
    {"make -o {out} --delay 5 --fps 5 {photo}", 2, "not both"},
    {"make -o {out} --video {photo} --count 100001", 2, "1 to 100000"},
    {"make -o {out} --lossy 101 --plain {photo}", 2, "0 to 100"},
    {"make -o {out} {photo}", 0, ""},
    {"make -o {out} --size 10000x1 --delay 655350 {photo}", 0, ""},
    {"make -o {out} {dir}/missing.jpg", 1, "no frames to write"},
    {"make -o {dir}/no/such/folder/out.gif {photo}", 1, "could not write"},
    {"make -o {out} --video {dir}/missing.mp4", 1, "cannot read the movie"},
    {"make -o {out} --effect 999 {photo}", 2, "bad value for --effect: 999 (0 to "},
    {"make -o {out} --effect -1 {photo}", 2, "bad value for --effect"},
    {"make -o {out} --exposure 2.5 {photo}", 2, "(-2 to 2)"},
    {"make -o {out} --saturation -0.1 {photo}", 2, "(0 to 2)"},
    {"make -o {out} --brightness 0.6 {photo}", 2, "(-0.5 to 0.5)"},
    {"make -o {out} --contrast 0.2 {photo}", 2, "(0.25 to 1.75)"},
    {"make -o {out} --hue 3.2 {photo}", 2, "(-3.1416 to 3.1416)"},
    {"make -o {out} --opacity 50 {photo}", 2, "--opacity needs a --text"},
    {"make -o {out} --text hi --opacity 101 {photo}", 2, "0 to 100"},
    {"make -o {out} --video {photo} --rate 31", 2, "1 to 30"},
    {"make -o {out} --fps 0 {photo}", 2, "1 to 100"},
    {"make -o {out} --max-size 0 {photo}", 2, "bad value for --max-size"},
    {"make -o {out} --hue 3.1416 --exposure -2 --contrast 1.75 {photo}", 0, ""},
};

class ZGCliExitCodesTest : public testing::Test
{
protected:
    // Runs before each test, so each test gets a fresh folder holding a 64 × 48 photo.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(ZGPhotoLikeImage(QSize(64, 48), 0).save(m_dir.filePath("photo.jpg")));
    }

    QStringList argsOf(const char *line) const
    {
        QString text = QString::fromUtf8(line);
        text.replace("{photo}", m_dir.filePath("photo.jpg"))
            .replace("{out}", m_dir.filePath("out.gif"))
            .replace("{dir}", m_dir.path());
        // SkipEmptyParts turns the empty case into no arguments at all, which the table expects to
        // fail with "no command given".
        return text.split(' ', Qt::SkipEmptyParts);
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ZGCliExitCodesTest, EveryCommandEndsWithTheCodeItsHelpLists)
{
    // One test runs the whole table. EXPECT keeps going after a failure, so every failing line is
    // reported with its arguments and output.
    for (const ExitCase &c : kCases) {
        // Removing the GIF first means the existence check below sees only this run's file.
        QFile::remove(m_dir.filePath("out.gif"));
        const ZGCliRun run = ZGRunCli(argsOf(c.args));
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.err.toStdString();
        // Successes are checked on stdout, and usage errors and failures on stderr.
        const QString &said = c.exitCode == 0 ? run.out : run.err;
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.says))) << c.args << "\n" << said.toStdString();
        // Only a run that wrote the GIF leaves one behind.
        const bool makes = QString::fromUtf8(c.args).startsWith("make -o {out} ");
        if (makes) {
            EXPECT_EQ(QFile::exists(m_dir.filePath("out.gif")), c.exitCode == 0) << c.args;
        }
    }
}

// A copy of the tool away from its resources has no effects to list: that is a
// failure, not an empty list.
TEST_F(ZGCliExitCodesTest, EffectsWithoutTheirCatalogueFail)
{
    // The copy runs from a bin folder inside the temporary directory, with LOOPSMITH_SOURCE_DIR
    // and LOOPSMITH_RESOURCES removed from its environment.
    const QString copy = m_dir.filePath("bin/loopsmith-cli");
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath("bin")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(LOOPSMITH_CLI_PATH), copy));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("LOOPSMITH_SOURCE_DIR");
    environment.remove("LOOPSMITH_RESOURCES");
    const ZGCliRun run = ZGRunCli({"effects"}, copy, environment);
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("no colour effects found")) << run.err.toStdString();
    // On this failure nothing may reach stdout, not even an empty list.
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
}

// What the tool prints must arrive: stdout on a full device is a failure.
TEST_F(ZGCliExitCodesTest, OutputThatCannotBeWrittenFails)
{
    // On Linux /dev/full fails every write with "no space left", so the tool's stdout cannot be
    // written.
    if (!QFileInfo::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    for (const char *args : {"--help", "help make", "--version", "effects"}) {
        QProcess process;
        // Only stdout goes to /dev/full; stderr stays a pipe so its message can be read.
        process.setStandardOutputFile("/dev/full");
        process.start(QStringLiteral(LOOPSMITH_CLI_PATH), QString::fromUtf8(args).split(' '));
        ASSERT_TRUE(process.waitForFinished(60000)) << args;
        EXPECT_EQ(process.exitCode(), 1) << args;
        EXPECT_TRUE(process.readAllStandardError().contains("cannot write the output")) << args;
    }
}
