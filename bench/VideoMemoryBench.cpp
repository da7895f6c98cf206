// loopsmith-bench memory: the peak memory of a project of 1,000 frames taken from a
// 1080p movie, previewed and written as a GIF, in the app (plain and optimised GIF)
// and in loopsmith-cli, and of 312 distinct photo frames in both. Each run is a process of its own, measured
// by the kernel's peak resident size.
//   loopsmith-bench memory [--video FILE]
#include "BenchRegistry.h"
#include "BenchWindow.h"
#include "GifBenchFrames.h"
#include "UiHeartbeat.h"
#include "ZGTestBundleInfo.h"
#include "ZGTestMovies.h"

#include "App/ZGAppDelegate.h"
#include "Export/ZGExportWindowController.h"
#include "MainWindow/ZGMainWindowController.h"
#include "Model/ZGDataManager.h"
#include "Model/ZGProjectChanged.h"
#include "Video/ZGVideoWindowController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char **environ;

namespace {

constexpr int kTimeoutMs = 20 * 60 * 1000;
constexpr double kMovieLimitMb = 1536;
constexpr double kPhotoLimitMb = 1228.8;
constexpr int kMovieFrames = 1000;
constexpr int kPhotoFrames = 312;

struct PeakRun
{
    int exitCode = -1;
    double peakMb = 0;
};

// Runs the program to its end; its own peak, not that of other children.
PeakRun runMeasured(const QString &program, const QStringList &args)
{
    QList<QByteArray> storage{QFile::encodeName(program)};
    for (const QString &arg : args)
        storage.append(arg.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &arg : storage)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    PeakRun run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid) {
            run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            run.peakMb = usage.ru_maxrss / 1024.0;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

bool report(const char *what, const PeakRun &run, double limitMb)
{
    std::printf("%-58s exit %d, peak RSS %5.0f MB = %.2f x the %.0f MB limit\n", what, run.exitCode, run.peakMb,
                run.peakMb / limitMb, limitMb);
    std::fflush(stdout);
    return run.exitCode == 0 && run.peakMb <= limitMb;
}

// 312 photo files of 1600 x 1200, each a different picture.
QStringList writePhotos(const QString &folder)
{
    const QImage scene = ZGBenchScene(QSize(1600, 1200));
    QStringList paths;
    for (int i = 0; i < kPhotoFrames; ++i) {
        paths.append(folder + QStringLiteral("/photo%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
        if (!ZGBenchPanFrame(scene, QSize(1600, 1200), i, kPhotoFrames).save(paths.last(), "JPEG", 85))
            return {};
    }
    return paths;
}

bool writeWithTheExportSheet(ZGAppDelegate &delegate)
{
    std::optional<bool> written;
    ZGExportWindowController &exporter = *delegate.exportWC();
    exporter.setHandler([&written](bool available) { written = available; });
    exporter.createGIF();
    const bool done = ZGRunEventsUntil([&] { return written.has_value(); }, kTimeoutMs) && *written;
    exporter.setHandler({});
    return done;
}

// In this process: the app takes frames from the movie through the video window
// until the project holds 1,000 (the window offers at most 30 a second of the clip),
// previews them by playing the animation, and writes the GIF; or it loads photos.
bool runAppChild(const QStringList &args)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app || !ZGLoadTestBundleInfo())
        return false;
    const std::unique_ptr<ZGAppDelegate> delegate = ZGLaunchBenchApp(*app, QSize(1280, 800));
    ZGMainWindowController &window = *delegate->mainWC();
    ZGDataManager &project = ZGDataManager::dataManager();
    // The optimising encoder holds every frame of the canvas in ImageMagick at once;
    // the plain one streams.
    project.setOptimized(!args.contains(QStringLiteral("--plain")));
    bool loaded = false;
    QObject::connect(&window, &ZGMainWindowController::loadingFinished, [&] { loaded = true; });
    // Past a few hundred frames the app asks whether to go on: it does.
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [] {
        if (auto *question = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            if (QAbstractButton *go = question->defaultButton())
                go->click();
    });
    answerer.start(200);
    const qsizetype movieAt = args.indexOf(QStringLiteral("--app-movie"));
    if (movieAt >= 0) {
        ZGVideoWindowController &video = *window.videoWC();
        while (project.photoCount() < kMovieFrames) {
            video.setVideoWithURL(args.value(movieAt + 1));
            if (!ZGRunEventsUntil([&] { return video.isVisible(); }, 20000))
                return false;
            video.findChild<QTabWidget *>(QStringLiteral("tvFrames"))->setCurrentIndex(0);
            auto *count = video.findChild<QLineEdit *>(QStringLiteral("tfFrameCount"));
            count->setText(QString::number(kMovieFrames - project.photoCount()));
            emit count->textEdited(count->text());
            loaded = false;
            video.findChild<QPushButton *>(QStringLiteral("btLoad"))->click();
            if (!ZGRunEventsUntil([&] { return loaded; }, kTimeoutMs))
                return false;
        }
    } else {
        QList<QUrl> urls;
        for (const QString &path : args.mid(args.indexOf(QStringLiteral("--app-photos")) + 1))
            urls.append(QUrl::fromLocalFile(path));
        window.openFiles(urls);
        if (!ZGRunEventsUntil([&] { return loaded; }, kTimeoutMs))
            return false;
    }
    // The preview plays the animation for a few seconds.
    window.playAction();
    ZGRunEventsUntil([] { return false; }, 5000);
    window.playAction();
    const bool written = writeWithTheExportSheet(*delegate);
    std::fprintf(stderr, "app child: %lld frames, GIF %s\n", project.photoCount(), written ? "written" : "FAILED");
    ZGSetProjectChanged(false);
    return written && project.photoCount() >= (movieAt >= 0 ? kMovieFrames : kPhotoFrames);
}

bool runMemoryBench(const QStringList &args)
{
    if (args.contains(QStringLiteral("--app-movie")) || args.contains(QStringLiteral("--app-photos")))
        return runAppChild(args);
    QTemporaryDir scratch;
    QString clip = args.value(args.indexOf(QStringLiteral("--video")) + 1);
    if (!args.contains(QStringLiteral("--video"))) {
        ZGTestMovie movie;
        movie.size = QSize(1920, 1080);
        movie.frames = 30 * 21;
        movie.keyFrameInterval = 60;
        movie.textured = true;
        movie.bitRate = 8'000'000;
        movie.codec = ZGHasVideoEncoder(QStringLiteral("libx264")) ? QStringLiteral("libx264") : QStringLiteral("mpeg4");
        clip = scratch.filePath(QStringLiteral("clip-1080p30.mp4"));
        if (!ZGWriteTestMovie(clip, movie))
            return false;
    }
    const QStringList photos = writePhotos(scratch.path());
    if (photos.isEmpty())
        return false;
    const QString bin = QCoreApplication::applicationDirPath();
    const QString cli = bin + QStringLiteral("/loopsmith-cli");
    const QString bench = QCoreApplication::applicationFilePath();
    const QString gif = scratch.filePath(QStringLiteral("out.gif"));
    bool ok = true;
    ok &= report("loopsmith-cli, 1,000 frames of the 1080p clip, GIF written",
                 runMeasured(cli, {QStringLiteral("make"), QStringLiteral("-o"), gif, QStringLiteral("--plain"),
                                   QStringLiteral("--video"), clip, QStringLiteral("--count"),
                                   QString::number(kMovieFrames)}),
                 kMovieLimitMb);
    ok &= report("app, 1,000 frames of the 1080p clip, previewed, plain GIF written",
                 runMeasured(bench, {QStringLiteral("memory"), QStringLiteral("--plain"), QStringLiteral("--app-movie"),
                                     clip}),
                 kMovieLimitMb);
    ok &= report("app, the same, optimised GIF written",
                 runMeasured(bench, {QStringLiteral("memory"), QStringLiteral("--app-movie"), clip}), kMovieLimitMb);
    ok &= report("loopsmith-cli, 312 distinct 1600x1200 photos, GIF written",
                 runMeasured(cli, QStringList{QStringLiteral("make"), QStringLiteral("-o"), gif,
                                              QStringLiteral("--plain")} + photos),
                 kPhotoLimitMb);
    ok &= report("app, 312 distinct 1600x1200 photos, previewed, plain GIF written",
                 runMeasured(bench, QStringList{QStringLiteral("memory"), QStringLiteral("--plain"),
                                                QStringLiteral("--app-photos")} + photos),
                 kPhotoLimitMb);
    ok &= report("app, the same, optimised GIF written",
                 runMeasured(bench, QStringList{QStringLiteral("memory"), QStringLiteral("--app-photos")} + photos),
                 kPhotoLimitMb);
    return ok;
}

const bool registered = ZGRegisterBench("memory", &runMemoryBench);

} // namespace
