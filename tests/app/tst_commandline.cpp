// The command lines of both programs: help, version and bad usage work without a
// display and answer with the usual exit codes.
#include "ZGTestMain.h"

#include "App/ZGAppArguments.h"
#include "Platform/ZGBundleInfo.h"

#include <QProcess>
#include <QProcessEnvironment>

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the arguments, the action expected from parsing and the files expected to
    // remain. An option decides the action even after a file, as "a.jpg --help" yields Help with
    // no files. Qt's own options are skipped along with their values. After "--", every later
    // argument counts as a file.
    void appArgumentsAreParsed_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("action");
        QTest::addColumn<QStringList>("files");
        using A = ZGAppArguments;
        QTest::newRow("files") << QStringList{"a.jpg", "b.png"} << int(A::Run) << QStringList{"a.jpg", "b.png"};
        QTest::newRow("help") << QStringList{"a.jpg", "--help"} << int(A::Help) << QStringList{};
        QTest::newRow("short help") << QStringList{"-h"} << int(A::Help) << QStringList{};
        QTest::newRow("version") << QStringList{"--version"} << int(A::Version) << QStringList{};
        // An unknown option gives BadUsage and an empty file list, even when a real file follows
        // it.
        QTest::newRow("unknown option") << QStringList{"--frobnicate", "a.jpg"} << int(A::BadUsage) << QStringList{};
        // "-platform" takes "xcb" as its value and "--style=fusion" carries its value inline, so
        // only "a.jpg" is left as a file.
        QTest::newRow("Qt's options pass") << QStringList{"-platform", "xcb", "-reverse", "--style=fusion", "a.jpg"}
                                          << int(A::Run) << QStringList{"a.jpg"};
        // A Qt option that needs a value but ends the list is bad usage rather than a skipped
        // option.
        QTest::newRow("Qt option without value") << QStringList{"-style"} << int(A::BadUsage) << QStringList{};
        QTest::newRow("after --, dashes are files") << QStringList{"--", "-odd.jpg", "--help"} << int(A::Run)
                                                    << QStringList{"-odd.jpg", "--help"};
        // A lone dash is kept as a file name and not read as an option.
        QTest::newRow("stdin dash") << QStringList{"-"} << int(A::Run) << QStringList{"-"};
        // An address-like argument passes through unchanged as a file entry.
        QTest::newRow("address") << QStringList{"loopsmith://callback?x=1"} << int(A::Run)
                                 << QStringList{"loopsmith://callback?x=1"};
    }

    void appArgumentsAreParsed()
    {
        QFETCH(QStringList, args);
        QFETCH(int, action);
        QFETCH(QStringList, files);
        const ZGAppArguments parsed = ZGParseAppArguments(args);
        QCOMPARE(int(parsed.action), action);
        QCOMPARE(parsed.files, files);
        // This ties the error text to the action: BadUsage must always come with a message, and
        // every other action must leave the message empty.
        QCOMPARE(parsed.error.isEmpty(), action != ZGAppArguments::BadUsage);
    }

    // Each row names the program to launch, its arguments, the exit code, and substrings expected
    // in standard output and standard error.
    void programsAnswerWithoutADisplay_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out"); // expected in standard output
        QTest::addColumn<QString>("err"); // expected in standard error
        const QString app = QStringLiteral(LOOPSMITH_APP_PATH);
        const QString cli = QStringLiteral(LOOPSMITH_CLI_PATH);
        // The expected version comes from the bundle info value, so "--version" must print that
        // same string after the program name.
        const QString version = ZGBundleInfoValue("CFBundleShortVersionString");
        QTest::newRow("app --help") << app << QStringList{"--help"} << 0 << "usage: loopsmith [options]" << "";
        QTest::newRow("app --version") << app << QStringList{"--version"} << 0 << "loopsmith " + version << "";
        // Exit code 2 marks bad usage, and the message goes to standard error.
        QTest::newRow("app bad option") << app << QStringList{"--bogus"} << 2 << ""
                                        << "loopsmith: unknown option: --bogus";
        QTest::newRow("cli --help") << cli << QStringList{"--help"} << 0 << "loopsmith-cli help [COMMAND]" << "";
        QTest::newRow("cli --version") << cli << QStringList{"--version"} << 0 << "loopsmith-cli " + version << "";
        // Both "help make" and "make --help" must print the make command's own option text.
        QTest::newRow("cli help make") << cli << QStringList{"help", "make"} << 0 << "--output OUT.gif" << "";
        QTest::newRow("cli make --help") << cli << QStringList{"make", "--help"} << 0 << "--sticker PATH" << "";
        QTest::newRow("cli help effects") << cli << QStringList{"help", "effects"} << 0
                                          << "usage: loopsmith-cli effects" << "";
        // An unknown command named after "help" is bad usage too, and exits with 2.
        QTest::newRow("cli help unknown") << cli << QStringList{"help", "bake"} << 2 << ""
                                          << "unknown command: bake";
        QTest::newRow("cli bad option") << cli << QStringList{"--bogus"} << 2 << ""
                                        << "loopsmith-cli: unknown option: --bogus";
    }

    void programsAnswerWithoutADisplay()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With these variables removed, the child process has no display to connect to, so its
        // help, version and error answers must come without any GUI platform.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(program, args);
        // The child gets 60 seconds; a program that hangs fails here instead of blocking the run.
        QVERIFY(process.waitForFinished(60000));
        const QString stdOut = QString::fromUtf8(process.readAllStandardOutput());
        const QString stdErr = QString::fromUtf8(process.readAllStandardError());
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        // On a wrong exit code, the child's standard error is printed to show why.
        QVERIFY2(process.exitCode() == exitCode, qPrintable(stdErr));
        // QString::contains with an empty string is true, so an empty "out" or "err" column
        // accepts any output on that stream.
        QVERIFY2(stdOut.contains(out), qPrintable(stdOut));
        QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
        if (exitCode == 2)
            QVERIFY(stdOut.isEmpty()); // bad usage says so on standard error only
        // Version output must also name each listed library, each followed by a space.
        if (args.contains("--version")) {
            for (const char *library : {"Qt ", "FFmpeg ", "ImageMagick ", "giflib ", "libimagequant ", "poppler "})
                QVERIFY2(stdOut.contains(library), library);
        }
    }
};

ZG_TEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
