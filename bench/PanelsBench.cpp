// The side panels in the real main window: how soon the effects grid has every
// thumbnail and how long the UI thread is held up meanwhile, and how often the
// preview redraws while an adjustment slider or the shadow-blur slider is dragged
// over a 640x480 project with two texts.
//   loopsmith-bench ui
#include "BenchRegistry.h"
#include "GifBenchFrames.h"
#include "UiHeartbeat.h"
#include "ZGTestBundleInfo.h"

#include "App/ZGAppDelegate.h"
#include "Controls/ZGAppearance.h"
#include "MainWindow/ZGEffectListModel.h"
#include "MainWindow/ZGEffectViewController.h"
#include "MainWindow/ZGLoadingController.h"
#include "MainWindow/ZGMainWindowController.h"
#include "MainWindow/ZGTextViewController.h"
#include "Model/ZGDataManager.h"
#include "Model/ZGProjectChanged.h"
#include "Overlays/ZGOverlayManager.h"
#include "Preview/ZGCanvasView.h"
#include "Preview/ZGOverlaysView.h"
#include "Preview/ZGPreview.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QSlider>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdio>

namespace {

constexpr int kTimeoutMs = 60 * 1000;
constexpr int kDragSeconds = 2;
constexpr int kPointerHz = 60;

bool runUntil(const std::function<bool()> &done)
{
    QEventLoop loop;
    QTimer poll;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, [&loop] { loop.exit(1); });
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.exit(0);
    });
    timeout.start(kTimeoutMs);
    poll.start(1);
    return done() || loop.exec() == 0;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

void printRow(const char *what, const ZGUiHeartbeat::Stats &stats, double seconds, const QString &note)
{
    std::printf("%-30s %8.2f %8.1f %8.1f %6d  %s\n", what, seconds, stats.longest.ms, stats.p99Ms, stats.over50Ms,
                qPrintable(note));
    std::fflush(stdout);
}

// Drags the slider's knob from one end to the other at the pointer's rate, as a
// user's drag moves it; answers the paints of painted per second.
double dragAcross(QSlider *slider, QWidget *painted, ZGUiHeartbeat &heartbeat, ZGUiHeartbeat::Stats &stats)
{
    PaintCounter counter(painted);
    const int steps = kDragSeconds * kPointerHz;
    int step = 0;
    QTimer pointer;
    pointer.setTimerType(Qt::PreciseTimer);
    slider->setSliderDown(true);
    heartbeat.start();
    QObject::connect(&pointer, &QTimer::timeout, slider, [&] {
        ++step;
        slider->setSliderPosition(slider->minimum() + (slider->maximum() - slider->minimum()) * step / steps);
    });
    pointer.start(1000 / kPointerHz);
    runUntil([&] { return step >= steps; });
    pointer.stop();
    slider->setSliderDown(false);
    QApplication::processEvents();
    heartbeat.stop();
    stats = heartbeat.stats();
    return counter.paints / (heartbeat.elapsedMs() / 1e3);
}

bool runPanelsBench(const QStringList &)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    QTemporaryDir scratch;
    if (!app || !scratch.isValid() || !ZGLoadTestBundleInfo()) {
        std::printf("needs a QApplication, a scratch folder and the bundle information\n");
        return false;
    }
    ZGAppDelegate::initialize();
    ZGApplyAppearance(*app);
    ZGAppDelegate delegate;
    delegate.applicationWillFinishLaunching();
    delegate.applicationDidFinishLaunching();
    ZGMainWindowController *window = delegate.mainWC();
    window->resize(1300, 860);
    auto *preview = dynamic_cast<ZGPreview *>(window->previewControl());
    ZGDataManager &project = ZGDataManager::dataManager();

    QList<QUrl> urls;
    const QImage scene = ZGBenchScene(QSize(640, 480));
    for (int i = 0; i < 4; ++i) {
        const QString path = scratch.filePath(QStringLiteral("frame%1.png").arg(i));
        ZGBenchPanFrame(scene, QSize(640, 480), i, 4).save(path);
        urls.append(QUrl::fromLocalFile(path));
    }
    window->openFiles(urls);
    if (!runUntil([&] { return project.photoCount() == 4 && !window->loadingController().isLoading(); }))
        return false;
    preview->chooseNewSize(QSizeF(640, 480));

    std::printf("\nside panels, window %dx%d on \"%s\", canvas 640x480\n", window->width(), window->height(),
                qPrintable(QApplication::platformName()));
    std::printf("%-30s %8s %8s %8s %6s\n", "UI thread while", "seconds", "max gap", "p99 gap", ">50ms");

    // A fresh effects panel: every thumbnail made while the window stays responsive.
    ZGUiHeartbeat heartbeat;
    heartbeat.start();
    auto *effects = new ZGEffectViewController;
    effects->resize(260, 640);
    effects->show();
    if (!runUntil([&] { return effects->filterItems()->isComplete(); }))
        return false;
    heartbeat.stop();
    printRow("effects grid thumbnails", heartbeat.stats(), heartbeat.elapsedMs() / 1e3,
             QStringLiteral("%1 thumbnails in %2 ms = %3 of the 400 ms limit")
                 .arg(effects->filterItems()->rowCount())
                 .arg(heartbeat.elapsedMs())
                 .arg(heartbeat.elapsedMs() / 400.0, 0, 'f', 2));
    delete effects;

    // Two texts over the frames.
    window->addTextAction();
    window->addTextAction();

    window->findChild<QAbstractButton *>(QStringLiteral("btEffect"))->click();
    ZGUiHeartbeat::Stats stats;
    const double exposureRate = dragAcross(window->effectVC()->slider(ZGAdjustment::Exposure),
                                           preview->canvasView(), heartbeat, stats);
    printRow("dragging the exposure slider", stats, heartbeat.elapsedMs() / 1e3,
             QStringLiteral("%1 redraws/s = %2x the 30/s floor; max gap %3x the 50 ms limit")
                 .arg(exposureRate, 0, 'f', 1)
                 .arg(exposureRate / 30.0, 0, 'f', 2)
                 .arg(stats.longest.ms / 50.0, 0, 'f', 2));

    preview->selectOverlay(ZGOverlayManager::overlayManager().overlayAtIndex(0));
    window->findChild<QAbstractButton *>(QStringLiteral("btText"))->click();
    window->textVC()->findChild<QCheckBox *>(QStringLiteral("cbShadow"))->click();
    const double blurRate = dragAcross(window->textVC()->findChild<QSlider *>(QStringLiteral("slShadowBlur")),
                                       preview->overlaysView(), heartbeat, stats);
    printRow("dragging the shadow blur", stats, heartbeat.elapsedMs() / 1e3,
             QStringLiteral("%1 redraws/s = %2x the 30/s floor; max gap %3x the 50 ms limit")
                 .arg(blurRate, 0, 'f', 1)
                 .arg(blurRate / 30.0, 0, 'f', 2)
                 .arg(stats.longest.ms / 50.0, 0, 'f', 2));

    ZGSetProjectChanged(false);
    return true;
}

} // namespace

const bool registered = ZGRegisterBench("ui", &runPanelsBench);
