// loopsmith-bench memory: the peak memory of a project of 1,000 frames taken from a
// 1080p movie, previewed and written as a GIF, and of 312 distinct photo frames, each
// in the app and in loopsmith-cli, with the plain and with the optimised GIF. Each run
// is a process of its own, measured by the kernel's peak resident size.
//   loopsmith-bench memory [--video FILE] [--frames N] [--photos N] [--only CASE,...]
// --video takes a clip of one's own; when FILE does not exist, the bench makes its
// clip there and keeps it for the next run. --frames and --photos take fewer frames
// while trying things out (the limits hold for the full counts). --only runs the
// named cases: {cli,app}-{movie,photos}-{plain,optimised}.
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
#include <QElapsedTimer>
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
    double seconds = 0;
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
    QElapsedTimer clock;
    clock.start();
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid) {
            run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            run.peakMb = usage.ru_maxrss / 1024.0;
            run.seconds = clock.elapsed() / 1000.0;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

bool report(const char *what, const PeakRun &run, double limitMb)
{
    std::printf("%-22s exit %d, peak RSS %5.0f MB = %.2f x the %.0f MB limit, %5.1f s\n", what, run.exitCode,
                run.peakMb, run.peakMb / limitMb, limitMb, run.seconds);
    std::fflush(stdout);
    return run.exitCode == 0 && run.peakMb <= limitMb;
}

// Photo files of 1600 x 1200, each a different picture.
QStringList writePhotos(const QString &folder, int count)
{
    const QImage scene = ZGBenchScene(QSize(1600, 1200));
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        paths.append(folder + QStringLiteral("/photo%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
        if (!ZGBenchPanFrame(scene, QSize(1600, 1200), i, count).save(paths.last(), "JPEG", 85))
            return {};
    }
    return paths;
}

bool writeWithTheExportSheet(ZGAppDelegate &delegate)
{
    std::optional<bool> written;
    ZGExportWindowController &exporter = *delegate.exportWC();
    exporter.setHandler([&written](bool available) { written = available; });
    QElapsedTimer clock;
    clock.start();
    exporter.createGIF();
    const bool done = ZGRunEventsUntil([&] { return written.has_value(); }, kTimeoutMs) && *written;
    std::fprintf(stderr, "app child: GIF write took %.1f s\n", clock.elapsed() / 1000.0);
    exporter.setHandler({});
    return done;
}

int intOption(const QStringList &args, const QString &name, int fallback)
{
    const qsizetype at = args.indexOf(name);
    bool ok = false;
    const int value = at >= 0 ? args.value(at + 1).toInt(&ok) : 0;
    return ok && value > 0 ? value : fallback;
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
    const int movieFrames = intOption(args, QStringLiteral("--frames"), kMovieFrames);
    const QStringList photos = args.mid(args.indexOf(QStringLiteral("--app-photos")) + 1);
    if (movieAt >= 0) {
        ZGVideoWindowController &video = *window.videoWC();
        while (project.photoCount() < movieFrames) {
            video.setVideoWithURL(args.value(movieAt + 1));
            if (!ZGRunEventsUntil([&] { return video.isVisible(); }, 20000))
                return false;
            video.findChild<QTabWidget *>(QStringLiteral("tvFrames"))->setCurrentIndex(0);
            auto *count = video.findChild<QLineEdit *>(QStringLiteral("tfFrameCount"));
            count->setText(QString::number(movieFrames - project.photoCount()));
            emit count->textEdited(count->text());
            loaded = false;
            video.findChild<QPushButton *>(QStringLiteral("btLoad"))->click();
            if (!ZGRunEventsUntil([&] { return loaded; }, kTimeoutMs))
                return false;
        }
    } else {
        QList<QUrl> urls;
        for (const QString &path : photos)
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
    return written && project.photoCount() >= (movieAt >= 0 ? movieFrames : photos.size());
}

bool runMemoryBench(const QStringList &args)
{
    if (args.contains(QStringLiteral("--app-movie")) || args.contains(QStringLiteral("--app-photos")))
        return runAppChild(args);
    QTemporaryDir scratch;
    QString clip = args.value(args.indexOf(QStringLiteral("--video")) + 1);
    if (!args.contains(QStringLiteral("--video")) || !QFile::exists(clip)) {
        ZGTestMovie movie;
        movie.size = QSize(1920, 1080);
        movie.frames = 30 * 21;
        movie.keyFrameInterval = 60;
        movie.textured = true;
        movie.bitRate = 8'000'000;
        movie.codec = ZGHasVideoEncoder(QStringLiteral("libx264")) ? QStringLiteral("libx264") : QStringLiteral("mpeg4");
        if (clip.isEmpty())
            clip = scratch.filePath(QStringLiteral("clip-1080p30.mp4"));
        if (!ZGWriteTestMovie(clip, movie))
            return false;
    }
    const int movieFrames = intOption(args, QStringLiteral("--frames"), kMovieFrames);
    const QStringList only = args.value(args.indexOf(QStringLiteral("--only")) + 1).split(QLatin1Char(','));
    const bool all = !args.contains(QStringLiteral("--only"));
    QStringList photos;
    if (all || !only.filter(QStringLiteral("-photos-")).isEmpty()) {
        photos = writePhotos(scratch.path(), intOption(args, QStringLiteral("--photos"), kPhotoFrames));
        if (photos.isEmpty())
            return false;
    }
    const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/loopsmith-cli");
    const QString bench = QCoreApplication::applicationFilePath();
    const QString gif = scratch.filePath(QStringLiteral("out.gif"));
    bool ok = true;
    for (const bool movie : {true, false}) {
        for (const bool app : {false, true}) {
            for (const bool optimised : {false, true}) {
                const QString name = QStringLiteral("%1-%2-%3").arg(app ? "app" : "cli", movie ? "movie" : "photos",
                                                                    optimised ? "optimised" : "plain");
                if (!all && !only.contains(name))
                    continue;
                if (!movie && photos.isEmpty())
                    continue;
                QStringList command = app ? QStringList{QStringLiteral("memory"), QStringLiteral("--frames"),
                                                        QString::number(movieFrames)}
                                          : QStringList{QStringLiteral("make"), QStringLiteral("-o"), gif};
                if (!optimised)
                    command.append(QStringLiteral("--plain"));
                if (movie)
                    command += app ? QStringList{QStringLiteral("--app-movie"), clip}
                                   : QStringList{QStringLiteral("--video"), clip, QStringLiteral("--count"),
                                                 QString::number(movieFrames)};
                else
                    command += (app ? QStringList{QStringLiteral("--app-photos")} : QStringList{}) + photos;
                ok &= report(qPrintable(name), runMeasured(app ? bench : cli, command),
                             movie ? kMovieLimitMb : kPhotoLimitMb);
            }
        }
    }
    return ok;
}

const bool registered = ZGRegisterBench("memory", &runMemoryBench);

} // namespace
