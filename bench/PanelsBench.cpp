// The side panels in the real main window: how soon the effects grid has every
// thumbnail and how long the UI thread is held up meanwhile, and how often the
// preview redraws while an adjustment slider or the shadow-blur slider is dragged
// over a 640x480 project with two texts.
//   loopsmith-bench ui
#include "BenchRegistry.h"
#include "BenchWindow.h"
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
#include <QElapsedTimer>
#include <QSlider>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kTimeoutMs = 60 * 1000;
constexpr int kPointerHz = 60;

bool runUntil(const std::function<bool()> &done)
{
    return ZGRunEventsUntil(done, kTimeoutMs);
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

// Milliseconds one repaint of the widget takes after change() (the median of 9).
double repaintMs(QWidget *widget, const std::function<void(int)> &change)
{
    QList<double> times;
    for (int i = 0; i < 9; ++i) {
        change(i);
        QElapsedTimer clock;
        clock.start();
        widget->repaint();
        times.append(clock.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

// Drags the slider's knob from one end to the other, one value per pointer event
// at 60 events a second, as a quick drag does; answers the paints of painted per
// second of dragging, and the share of the values it drew.
struct DragResult
{
    double redrawsPerSecond = 0;
    double drawnShare = 0;
};

DragResult dragAcross(QSlider *slider, QWidget *painted, ZGUiHeartbeat &heartbeat)
{
    PaintCounter counter(painted);
    const int steps = slider->maximum() - slider->minimum();
    int step = 0;
    QTimer pointer;
    pointer.setTimerType(Qt::PreciseTimer);
    slider->setSliderPosition(slider->minimum());
    QApplication::processEvents();
    counter.paints = 0;
    slider->setSliderDown(true);
    heartbeat.start();
    QObject::connect(&pointer, &QTimer::timeout, slider, [&] {
        if (step < steps)
            slider->setSliderPosition(slider->minimum() + ++step);
    });
    pointer.start(1000 / kPointerHz);
    runUntil([&] { return step >= steps; });
    pointer.stop();
    slider->setSliderDown(false);
    QApplication::processEvents();
    heartbeat.stop();
    return {counter.paints / (heartbeat.elapsedMs() / 1e3), double(counter.paints) / steps};
}

void printDrag(const char *what, const DragResult &result, ZGUiHeartbeat &heartbeat)
{
    const ZGUiHeartbeat::Stats stats = heartbeat.stats();
    ZGPrintHeartbeatRow(what, stats, heartbeat.elapsedMs() / 1e3,
             QStringLiteral("%1 redraws/s = %2x the 30/s floor (%3% of the values drawn); max gap %4x the 50 ms limit")
                 .arg(result.redrawsPerSecond, 0, 'f', 1)
                 .arg(result.redrawsPerSecond / 30.0, 0, 'f', 2)
                 .arg(result.drawnShare * 100, 0, 'f', 0)
                 .arg(stats.longest.ms / 50.0, 0, 'f', 2));
}

bool runPanelsBench(const QStringList &)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    QTemporaryDir scratch;
    if (!app || !scratch.isValid() || !ZGLoadTestBundleInfo()) {
        std::printf("needs a QApplication, a scratch folder and the bundle information\n");
        return false;
    }
    const std::unique_ptr<ZGAppDelegate> delegate = ZGLaunchBenchApp(*app, QSize(1300, 860));
    ZGMainWindowController *window = delegate->mainWC();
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
    ZGPrintHeartbeatHeader();

    // A fresh effects panel: every thumbnail made while the window stays responsive.
    ZGUiHeartbeat heartbeat;
    heartbeat.start();
    auto *effects = new ZGEffectViewController;
    effects->resize(260, 640);
    effects->show();
    if (!runUntil([&] { return effects->filterItems()->isComplete(); }))
        return false;
    heartbeat.stop();
    ZGPrintHeartbeatRow("effects grid thumbnails", heartbeat.stats(), heartbeat.elapsedMs() / 1e3,
             QStringLiteral("%1 thumbnails in %2 ms = %3 of the 400 ms limit")
                 .arg(effects->filterItems()->rowCount())
                 .arg(heartbeat.elapsedMs())
                 .arg(heartbeat.elapsedMs() / 400.0, 0, 'f', 2));
    delete effects;

    // Two texts over the frames.
    window->addTextAction();
    window->addTextAction();

    window->findChild<QAbstractButton *>(QStringLiteral("btEffect"))->click();
    QSlider *exposure = window->effectVC()->slider(ZGAdjustment::Exposure);
    const double canvasMs = repaintMs(preview->canvasView(), [exposure](int i) { exposure->setValue(i); });
    const double overlaysMs = repaintMs(preview->overlaysView(), [preview](int) { preview->setOverlaysViewNeedsDisplay(); });
    std::printf("one redraw after a change: frame composed %.1f ms, overlays %.1f ms\n", canvasMs, overlaysMs);
    printDrag("dragging the exposure slider", dragAcross(exposure, preview->canvasView(), heartbeat), heartbeat);

    preview->selectOverlay(ZGOverlayManager::overlayManager().overlayAtIndex(0));
    window->findChild<QAbstractButton *>(QStringLiteral("btText"))->click();
    window->textVC()->findChild<QCheckBox *>(QStringLiteral("cbShadow"))->click();
    printDrag("dragging the shadow blur",
              dragAcross(window->textVC()->findChild<QSlider *>(QStringLiteral("slShadowBlur")),
                         preview->overlaysView(), heartbeat),
              heartbeat);

    // The next section starts from an empty project.
    window->removeAllAction();
    ZGSetProjectChanged(false);
    return true;
}

} // namespace

const bool registered = ZGRegisterBench("ui", &runPanelsBench);
