#include "ZGLoadingController.h"

#include "Analytics/ZGAnalyticsReports.h"
#include "MainWindow/ZGLoadingDelegate.h"
#include "Shared/ZGProcessingSheet.h"
#include "Model/ZGPhotoLoader.h"
#include "Model/ZGProjectChanged.h"
#include "Platform/ZGBundleInfo.h"
#include "Platform/ZGStrings.h"

#include <QFileDialog>
#include <QImageReader>
#include <QMessageBox>
#include <QPushButton>
#include <QtConcurrent/QtConcurrentRun>
#include <condition_variable>
#include <optional>

// One addition the loader waits for; answered once, by the main thread or by
// the controller going away.
struct ZGLoadingController::Handoff
{
    std::mutex mutex;
    std::condition_variable answered;
    std::optional<bool> added;

    void answer(bool value)
    {
        {
            std::lock_guard lock(mutex);
            if (!added)
                added = value;
        }
        answered.notify_all();
    }

    bool wait()
    {
        std::unique_lock lock(mutex);
        answered.wait(lock, [this] { return added.has_value(); });
        return *added;
    }
};

ZGLoadingController::ZGLoadingController(QWidget *window, ZGLoadingDelegate *delegate)
    : QObject(window)
    , m_window(window)
    , m_delegate(delegate)
    , m_processingWindow(new ZGProcessingSheet(window))
{
    m_loaderPool.setMaxThreadCount(1);
    connect(m_processingWindow, &ZGProcessingSheet::cancelRequested, this,
            &ZGLoadingController::cancelProcessAction);
    connect(&m_loading, &QFutureWatcherBase::finished, this, &ZGLoadingController::loadingEnded);
}

ZGLoadingController::~ZGLoadingController()
{
    m_waiting.clear();
    m_loading.disconnect(this);
    {
        std::lock_guard lock(m_handoffMutex);
        m_processCanceled = true;
        if (m_handoff)
            m_handoff->answer(false);
    }
    m_loading.waitForFinished();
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
    m_loading.setFuture(QtConcurrent::run(&m_loaderPool, [this, urls] { addItemsWithURLs(urls); }));
}

bool ZGLoadingController::isLoading() const
{
    return m_loading.future().isValid() && !m_loading.isFinished();
}

void ZGLoadingController::addItemsWithURLs(const QList<QUrl> &urls)
{
    const auto cancelled = [this] { return m_processCanceled.load(); };
    const auto add = [this](const ZGImageBrowserItemPtr &item) { return addFromLoader(item); };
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

bool ZGLoadingController::addFromLoader(const ZGImageBrowserItemPtr &item)
{
    auto handoff = std::make_shared<Handoff>();
    {
        std::lock_guard lock(m_handoffMutex);
        if (m_processCanceled)
            return false;
        m_handoff = handoff;
        QMetaObject::invokeMethod(
            this, [this, handoff, item] { handoff->answer(!m_processCanceled && addItem(item)); },
            Qt::QueuedConnection);
    }
    return handoff->wait();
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
