#include "ZGExportWindowController.h"

#include "ui_ExportWindow.h"

#include "Analytics/ZGAnalyticsReports.h"
#include "Shared/ZGAppServices.h"
#include "Effects/ZGFilterManager.h"
#include "Export/ZGFileSizeText.h"
#include "Export/ZGGifWriter.h"
#include "Export/ZGPlayTime.h"
#include "Export/ZGPreferencesWindowController.h"
#include "Export/ZGMailHandOver.h"
#include "Export/ZGSaveInfoWindowController.h"
#include "Export/ZGTumblrSheet.h"
#include "Shared/ZGProcessingSheet.h"
#include "Model/ZGDataManager.h"
#include "Model/ZGProjectChanged.h"
#include "Overlays/ZGOverlayManager.h"
#include "Platform/ZGBundleInfo.h"
#include "Platform/ZGStrings.h"
#include "Preview/ZGAnimatedView.h"
#include "Utility/ZGFileCopy.h"
#include "Utility/ZGLongJobPool.h"
#include "Utility/ZGFileUtility.h"
#include "Utility/ZGHandOver.h"
#include "Utility/ZGQuartzUtility.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <QThreadPool>
#include <algorithm>
#include <cmath>

// One background write of the GIF. The writer reads the cancel flag; the owner is
// only looked at on the UI thread, where it may have gone meanwhile.
struct ZGExportWindowController::WriteRun
{
    std::atomic<bool> processCanceled{false};
    QPointer<ZGExportWindowController> owner;
    // Another action asked for the GIF while this cancelled run was still ending.
    bool restart = false;
};

ZGExportWindowController::ZGExportWindowController(QWidget *mainWindow)
    : QDialog(mainWindow, Qt::Sheet)
    , ui(std::make_unique<Ui::ExportWindow>())
    , m_mainWindow(mainWindow)
    , m_saveInfoWC(new ZGSaveInfoWindowController(this))
    , m_mail(new ZGMailHandOver(this))
    , m_tumblrSheet(new ZGTumblrSheet(this))
{
    ui->setupUi(this);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(ZGBundleInfoValue(QStringLiteral("CFBundleName")));
    ui->btSave->setText(ZGLocalizedString("Save"));
    ui->btClose->setText(ZGLocalizedString("Close"));
    connect(ui->btSave, &QPushButton::clicked, this, &ZGExportWindowController::saveAction);
    connect(ui->btClose, &QPushButton::clicked, this, &ZGExportWindowController::closeAction);
    setUpSharingButtons();
    // The sheet plays the project's GIF: a new one written while it is up replaces it
    // (one finished just before a cancel is dropped instead).
    connect(&ZGDataManager::dataManager(), &ZGDataManager::gifPathChanged, this, [this](const QString &gif) {
        if (isVisible() && !gif.isEmpty() && !(m_run && m_run->processCanceled))
            showProjectGif();
    });
}

ZGExportWindowController::~ZGExportWindowController()
{
    // A write still running stops at its next frame; nothing is left to tell.
    if (m_run)
        m_run->processCanceled = true;
}

ZGAnimatedView *ZGExportWindowController::imvPreview() const
{
    return ui->imvPreview;
}

QString ZGExportWindowController::tipText() const
{
    return ui->tfTip->text();
}

ZGProcessingSheet *ZGExportWindowController::processingSheet() const
{
    return m_processingSheet.data();
}

QFileDialog *ZGExportWindowController::savePanel() const
{
    return m_savePanel.data();
}

QMessageBox *ZGExportWindowController::currentAlert() const
{
    return m_alert.data();
}

QWidget *ZGExportWindowController::sheetParent()
{
    if (isVisible())
        return this;
    return m_actionWindow ? m_actionWindow.data() : m_mainWindow.data();
}

// Opening and closing.

void ZGExportWindowController::showInWindow(QWidget *parent)
{
    m_actionWindow = parent;
    m_handler = [this](bool gifAvailable) {
        if (!gifAvailable)
            return;
        if (m_actionWindow && parentWidget() != m_actionWindow)
            setParent(m_actionWindow, windowFlags());
        showProjectGif();
        open();
    };
    createGIF();
}

void ZGExportWindowController::showProjectGif()
{
    ZGDataManager &project = ZGDataManager::dataManager();
    const QString gif = project.gifPath();
    ui->imvPreview->setImage(gif, project.delay());
    // Frames whose pictures could not be read are not in the GIF, nor in its play time.
    const qint64 count = project.photoCount();
    const qint64 leftOut = project.missingFrameCount();
    const QString playTime = ZGPlayTimeText(project.delay(), count - leftOut);
    ui->tfTip->setText(leftOut > 0 ? ZGLocalizedString("GIFInfoLeftOut")
                                         .arg(ZGFileSizeText(gif), playTime, QString::number(leftOut),
                                              QString::number(count))
                                   : ZGLocalizedString("GIFInfo").arg(ZGFileSizeText(gif), playTime));
    updateWindowSize();
}

void ZGExportWindowController::updateWindowSize()
{
    const QSize image = ui->imvPreview->shownImage().size();
    if (image.isEmpty())
        return;
    // Lays the children out for the current size, so the view's size is known
    // before the sheet is first shown.
    if (layout())
        layout()->activate();
    const double w0 = width() + image.width() + 2 * ZGAnimatedView::kMargin - ui->imvPreview->width();
    const double h0 = height() + image.height() + 2 * ZGAnimatedView::kMargin - ui->imvPreview->height();
    if (w0 <= 0 || h0 <= 0)
        return;
    QSizeF fitted(w0, h0);
    const QSize minimum = minimumSizeHint().expandedTo(minimumSize());
    const QWidget *anchor = parentWidget() ? parentWidget()->window() : this;
    if (const QScreen *screen = anchor->screen()) {
        const QRect visible = screen->availableGeometry();
        // The sheet lies over its window: never larger than it (unless the window
        // cannot even hold the sheet's minimum size), nor than a small screen.
        double maxW = visible.width();
        double maxH = 0.9 * visible.height();
        if (anchor != this && anchor->width() >= minimum.width() && anchor->height() >= minimum.height()) {
            maxW = std::min(maxW, double(anchor->width()));
            maxH = std::min(maxH, double(anchor->height()));
        }
        fitted = ZGFitWithinLimits(fitted, maxW, maxH);
    }
    resize(std::max(int(std::lround(fitted.width())), minimum.width()),
           std::max(int(std::lround(fitted.height())), minimum.height()));
}

void ZGExportWindowController::closeAction()
{
    ui->imvPreview->setImage(QString());
    QDialog::reject();
    ZGAskForRating();
}

void ZGExportWindowController::reject()
{
    closeAction();
}

// Writing the GIF.

void ZGExportWindowController::callHandler(bool gifAvailable)
{
    // Taken first: the continuation may start the next action.
    const Handler handler = std::exchange(m_handler, nullptr);
    if (handler)
        handler(gifAvailable);
}

void ZGExportWindowController::createGIF()
{
    if (m_run) {
        // The write under way ends by calling the new continuation; a cancelled one
        // that is still ending starts over for it.
        if (m_run->processCanceled)
            m_run->restart = true;
        return;
    }
    ZGDataManager &project = ZGDataManager::dataManager();
    const QString existing = project.gifPath();
    if (!existing.isEmpty()) {
        if (QFileInfo(existing).isFile()) {
            callHandler(true);
            return;
        }
        // The file went away since it was written: write it again.
        project.setGifPath(QString());
    }

    ZGFilterManager &filters = ZGFilterManager::filterManager();
    ZGGifProject gif = ZGGifProject::fromProject(project, filters, ZGOverlayManager::overlayManager());
    ZGTrackInfoWhenCreateGIF(ZGGifCreationInfo(gif, filters.filterIndex()));
    showProcessingView(true, ZGGifWriter::progressTitle(ZGGifStage::Frames, 0), true);

    auto run = std::make_shared<WriteRun>();
    run->owner = this;
    m_run = run;
    ZGLongJobPool().start(
        ZGHandOver([run, gif = std::move(gif), hook = m_composeHook] {
            const auto progress = [run](ZGGifStage stage, double fraction) {
                QMetaObject::invokeMethod(
                    qApp,
                    ZGHandOver([run, stage, fraction] {
                        // Once cancelled, the sheet says so until the writer stops.
                        if (run->owner && run->owner->m_run == run && run->owner->m_processingSheet
                            && !run->processCanceled)
                            run->owner->m_processingSheet->setTitle(ZGGifWriter::progressTitle(stage, fraction));
                    }),
                    Qt::QueuedConnection);
                return !run->processCanceled.load();
            };
            const ZGGifWriteResult written = ZGSaveProjectGif(gif, progress, hook);
            QMetaObject::invokeMethod(
                qApp,
                ZGHandOver([run, ok = written.result.ok(), path = written.path, smallest = written.smallestBytes] {
                    if (run->owner && run->owner->m_run == run)
                        run->owner->createGIFDoneWithFlag(ok, path, smallest);
                }),
                Qt::QueuedConnection);
        }),
        QThread::HighPriority);
}

void ZGExportWindowController::createGIFDoneWithFlag(bool success, const QString &path, qint64 smallestBytes)
{
    const std::shared_ptr<WriteRun> run = std::exchange(m_run, nullptr);
    showProcessingView(false, QString(), false);
    ZGDataManager &project = ZGDataManager::dataManager();
    if (run && run->processCanceled) {
        // A GIF finished just before the cancel is forgotten, and its file with it.
        const QString written = project.gifPath();
        project.setGifPath(QString());
        if (!written.isEmpty())
            QFile::remove(written);
        if (run->restart) {
            createGIF();
            return;
        }
    } else if (!success && smallestBytes > 0) {
        project.setGifPath(QString());
        showAlert(ZGLocalizedString("CannotFitSize").arg(ZGFormatFileSize(smallestBytes)),
                  ZGLocalizedString("CannotFitSizeTip").arg(ZGFormatFileSize(project.maxFileSize())), sheetParent());
    } else if (!success) {
        project.setGifPath(QString());
        showAlert(ZGLocalizedString("SaveFailed").arg(path), ZGLocalizedString("SaveFailedTip"), sheetParent());
    }
    callHandler(!project.gifPath().isEmpty());
}

void ZGExportWindowController::cancelProcessAction()
{
    cancelTumblrPost();
    if (!m_run) {
        showProcessingView(false, QString(), false);
        return;
    }
    // The writer stops at its next frame; the sheet stays over the window until it
    // has (createGIFDoneWithFlag hides it), so nothing looks editable before then.
    m_run->processCanceled = true;
    if (m_processingSheet) {
        m_processingSheet->setTitle(ZGLocalizedString("Cancelling"));
        m_processingSheet->setCanCancel(false);
    }
}

void ZGExportWindowController::showProcessingView(bool show, const QString &title, bool canCancel)
{
    if (!show) {
        if (m_processingSheet)
            m_processingSheet->end();
        return;
    }
    QWidget *parent = sheetParent();
    if (!m_processingSheet || m_processingSheet->parentWidget() != parent) {
        if (m_processingSheet)
            m_processingSheet->deleteLater();
        m_processingSheet = new ZGProcessingSheet(parent);
        connect(m_processingSheet, &ZGProcessingSheet::cancelRequested, this,
                &ZGExportWindowController::cancelProcessAction);
    }
    m_processingSheet->setTitle(title);
    m_processingSheet->setCanCancel(canCancel);
    m_processingSheet->begin();
}

// Saving.

void ZGExportWindowController::saveAction()
{
    m_handler = [this](bool gifAvailable) {
        if (!gifAvailable)
            return;
        runSavePanel(this, [this](const QString &chosen) {
            QString target;
            if (!chosen.isEmpty() && saveCopy(chosen, &target))
                successfulSaveToPath(target);
        });
    };
    createGIF();
}

void ZGExportWindowController::saveGIFWithCompletionHandler(std::function<void(bool saved)> completion)
{
    m_actionWindow = m_mainWindow;
    m_handler = [this, completion = std::move(completion)](bool gifAvailable) {
        // The GIF could not be written: the user has seen why, and the window stays.
        if (!gifAvailable)
            return;
        runSavePanel(m_mainWindow, [this, completion](const QString &chosen) {
            QString target;
            completion(!chosen.isEmpty() && saveCopy(chosen, &target));
        });
    };
    createGIF();
}

void ZGExportWindowController::runSavePanel(QWidget *window, std::function<void(const QString &chosen)> chosen)
{
    auto *panel = new QFileDialog(window);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(Qt::WindowModal);
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setFileMode(QFileDialog::AnyFile);
    panel->setNameFilter(ZGLocalizedString("GIFFiles") + QStringLiteral(" (*.gif)"));
    panel->setDefaultSuffix(QStringLiteral("gif"));
    panel->setLabelText(QFileDialog::Accept, ZGLocalizedString("Save"));
    if (m_saveFolder.isEmpty() || !QFileInfo(m_saveFolder).isDir()) {
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        m_saveFolder = QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
    }
    panel->setDirectory(m_saveFolder);
    panel->selectFile(ZGLocalizedString("Untitled"));
    m_savePanel = panel;
    connect(panel, &QFileDialog::finished, this, [this, panel, chosen = std::move(chosen)](int result) {
        const QString path = result == QDialog::Accepted ? panel->selectedFiles().value(0) : QString();
        if (!path.isEmpty())
            m_saveFolder = QFileInfo(path).absolutePath();
        chosen(path);
    });
    panel->open();
}

bool ZGExportWindowController::saveCopy(const QString &chosen, QString *target)
{
    *target = ZGPathReplacingExtension(chosen, QStringLiteral("gif"));
    // The written GIF stays where it is, so the same GIF can be saved again.
    if (!ZGCopyFileReplacing(ZGDataManager::dataManager().gifPath(), *target)) {
        showAlert(ZGLocalizedString("Unwritable").arg(*target), ZGLocalizedString("UnwritableTip"), sheetParent());
        return false;
    }
    // Only a GIF that reached its place counts as saved.
    trackExportType(kGAExportSave);
    return true;
}

void ZGExportWindowController::successfulSaveToPath(const QString &path)
{
    if (!ZGPreferencesWindowController::remindSave())
        return;
    m_saveInfoWC->setPath(path);
    m_saveInfoWC->showInWindow(this);
}

void ZGExportWindowController::trackExportType(const QString &kind)
{
    ZGTrackExportType(kind);
    ZGSetProjectChanged(false);
}

void ZGExportWindowController::showAlert(const QString &message, const QString &informative, QWidget *window)
{
    const std::unique_ptr<QMessageBox> box = ZGMakeInformationalAlert(message, informative, window);
    m_alert = box.get();
    box->exec();
}

