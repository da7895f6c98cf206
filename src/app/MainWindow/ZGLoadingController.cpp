#include "ZGLoadingController.h"

#include "Analytics/ZGAnalyticsReports.h"
#include "MainWindow/ZGLoadingDelegate.h"
#include "MainWindow/ZGProcessingSheet.h"
#include "Model/ZGPhotoLoader.h"
#include "Model/ZGProjectChanged.h"
#include "Platform/ZGBundleInfo.h"
#include "Platform/ZGStrings.h"

#include <QEventLoop>
#include <QFileDialog>
#include <QImageReader>
#include <QMessageBox>
#include <QPushButton>
#include <QtConcurrent/QtConcurrentRun>

ZGLoadingController::ZGLoadingController(QWidget *window, ZGLoadingDelegate *delegate)
    : QObject(window)
    , m_window(window)
    , m_delegate(delegate)
    , m_processingWindow(new ZGProcessingSheet(window))
{
    connect(m_processingWindow, &ZGProcessingSheet::cancelRequested, this,
            &ZGLoadingController::cancelProcessAction);
    connect(&m_loading, &QFutureWatcherBase::finished, this, &ZGLoadingController::loadingEnded);
}

ZGLoadingController::~ZGLoadingController()
{
    m_waiting.clear();
    m_processCanceled = true;
    m_loading.disconnect(this);
    if (m_loading.isFinished())
        return;
    // The loader may be waiting for an addition on this thread: let it through
    // (a cancelled process adds nothing) until the loader has stopped.
    QEventLoop loop;
    connect(&m_loading, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    loop.exec();
}

QFileDialog &ZGLoadingController::openPanel()
{
    if (!m_openPanel) {
        QStringList patterns;
        for (const QByteArray &format : QImageReader::supportedImageFormats())
            patterns << QStringLiteral("*.") + QString::fromLatin1(format);
        patterns << QStringLiteral("*.pdf");
        m_openPanel = new QFileDialog(m_window, ZGLocalizedString("Choose a Photo"));
        m_openPanel->setWindowModality(Qt::WindowModal);
        m_openPanel->setAcceptMode(QFileDialog::AcceptOpen);
        m_openPanel->setNameFilter(ZGLocalizedString("PhotoFilter") + QStringLiteral(" (") + patterns.join(u' ')
                                   + u')');
    }
    return *m_openPanel;
}

void ZGLoadingController::loadPhotoAction()
{
    QFileDialog &panel = openPanel();
    panel.setFileMode(QFileDialog::ExistingFiles);
    connect(
        &panel, &QFileDialog::finished, this,
        [this, &panel](int result) {
            if (result != QDialog::Accepted)
                return;
            addItemsFromURLs(panel.selectedUrls());
            ZGTrackAddType(QString::fromLatin1(kGAAddPhoto));
        },
        Qt::SingleShotConnection);
    panel.open();
}

void ZGLoadingController::addItemsFromURLs(const QList<QUrl> &urls)
{
    if (isLoading())
        m_waiting.append(urls);
    else
        startLoading(urls);
}

void ZGLoadingController::startLoading(const QList<QUrl> &urls)
{
    m_delegate->stopGIFAnimation();
    showProcessingView(true, ZGLocalizedString("Loading"), true);
    ZGSetProjectChanged(true);
    m_loading.setFuture(QtConcurrent::run([this, urls] { addItemsWithURLs(urls); }));
}

bool ZGLoadingController::isLoading() const
{
    return m_loading.future().isValid() && !m_loading.isFinished();
}

void ZGLoadingController::addItemsWithURLs(const QList<QUrl> &urls)
{
    const auto cancelled = [this] { return m_processCanceled.load(); };
    const auto add = [this](const ZGImageBrowserItemPtr &item) {
        bool added = false;
        QMetaObject::invokeMethod(
            this, [this, item] { return !m_processCanceled && addItem(item); }, Qt::BlockingQueuedConnection,
            &added);
        return added;
    };
    for (const QUrl &url : urls) {
        if (cancelled())
            break;
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        QMetaObject::invokeMethod(
            this, [this, path] { m_processingWindow->setTitle(ZGLocalizedString("LoadingPhoto").arg(path)); },
            Qt::QueuedConnection);
        ZGLoadFramesFromFile(path, cancelled, add);
    }
}

void ZGLoadingController::loadingEnded()
{
    showProcessingView(false, QString(), false);
    // Nothing could be added: an empty project has nothing to save.
    if (ZGDataManager::dataManager().photoCount() == 0)
        ZGSetProjectChanged(false);
    m_delegate->loadingDidFinish();
    emit loadingFinished();
    if (!m_waiting.isEmpty() && !isLoading())
        startLoading(m_waiting.takeFirst());
}

bool ZGLoadingController::addItem(const ZGImageBrowserItemPtr &item)
{
    ZGDataManager &project = ZGDataManager::dataManager();
    if (!m_continued && project.photoCount() >= kFrameCapacity) {
        QMessageBox question(QMessageBox::Information, ZGBundleInfoValue(QStringLiteral("CFBundleName")),
                             ZGLocalizedString("PhotoListNoCapacityPro"), QMessageBox::NoButton, m_window);
        question.setInformativeText(ZGLocalizedString("PhotoListNoMoreCapacityProTip").arg(kFrameCapacity));
        QPushButton *go = question.addButton(ZGLocalizedString("Continue"), QMessageBox::AcceptRole);
        question.setEscapeButton(question.addButton(ZGLocalizedString("Stop"), QMessageBox::RejectRole));
        question.setDefaultButton(go);
        question.exec();
        if (question.clickedButton() != go) {
            m_processCanceled = true;
            return false;
        }
        m_continued = true;
    }
    project.addItem(item);
    m_delegate->updateUIAfterAddItem();
    return true;
}

void ZGLoadingController::showProcessingView(bool show, const QString &title, bool canCancel)
{
    if (!show) {
        stopModalWindow(m_processingWindow);
        return;
    }
    m_processingWindow->begin();
    m_processingWindow->setCanCancel(canCancel);
    m_processingWindow->setTitle(title);
    m_processCanceled = false;
    // A project already past the limit is not asked again.
    m_continued = ZGDataManager::dataManager().photoCount() > kFrameCapacity;
}

void ZGLoadingController::stopModalWindow(QWidget *window)
{
    if (window == m_processingWindow)
        m_processingWindow->end();
    else if (window)
        window->hide();
}

void ZGLoadingController::cancelProcessAction()
{
    m_processCanceled = true;
    showProcessingView(false, QString(), false);
}
