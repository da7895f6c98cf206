// The export sheet's sharing actions: mail, the clipboard for chat applications
// and Tumblr.
#include "ZGExportWindowController.h"

#include "ui_ExportWindow.h"

#include "Analytics/ZGAnalyticsReports.h"
#include "Export/ZGMailHandOver.h"
#include "Export/ZGTumblr.h"
#include "Export/ZGTumblrSheet.h"
#include "Shared/ZGProcessingSheet.h"
#include "Model/ZGDataManager.h"
#include "Platform/ZGBundleInfo.h"
#include "Platform/ZGStrings.h"
#include "Sharing/ZGSharedGifs.h"

#include <QClipboard>
#include <QFile>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QPushButton>
#include <QtConcurrent>
#include <cmath>

// Labels and connects the three sharing buttons. Only the Tumblr sheet's shareRequested starts a
// post: tumblrAction just shows the sheet, and tumblrShareAction receives the blog and caption the
// user chose there.
void ZGExportWindowController::setUpSharingButtons()
{
    ui->btMail->setText(ZGLocalizedString("Mail"));
    ui->btMail->setToolTip(ZGLocalizedString("MailTip"));
    ui->btMessage->setText(ZGLocalizedString("Message"));
    ui->btMessage->setToolTip(ZGLocalizedString("MessageTip"));
    ui->btTumblr->setText(ZGLocalizedString("Tumblr"));
    ui->btTumblr->setToolTip(ZGLocalizedString("TumblrTip"));
    connect(ui->btMail, &QPushButton::clicked, this, &ZGExportWindowController::sendViaEmailAction);
    connect(ui->btMessage, &QPushButton::clicked, this, &ZGExportWindowController::sendViaMessageAction);
    connect(ui->btTumblr, &QPushButton::clicked, this, &ZGExportWindowController::tumblrAction);
    connect(m_tumblrSheet, &ZGTumblrSheet::shareRequested, this, &ZGExportWindowController::tumblrShareAction);
}

void ZGExportWindowController::cancelTumblrPost()
{
    // With no post underway, a late cancel changes nothing.
    if (!m_posting)
        return;
    m_tumblrCanceled = true;
    // An upload that is complete is left to finish: the post is as good as made.
    if (m_tumblrProgress < 1.0) {
        ZGTumblr::tumblr().client().cancelAllOperations();
        m_posting = false;
    }
}

// The continuation is set before createGIF because createGIF ends by calling m_handler. If no GIF
// is available, nothing further happens here.
void ZGExportWindowController::sendViaEmailAction()
{
    m_handler = [this](bool gifAvailable) {
        if (!gifAvailable)
            return;
        // The sheet has no cancel button here; the send callback hides it whatever the result.
        showProcessingView(true, ZGLocalizedString("SendingViaMail"), false);
        sendImageViaEmail();
    };
    createGIF();
}

// m_mailFailed is cleared so an earlier failure does not linger. The callback can arrive long
// after this call (up to the hand-over's time limit), hence the QPointer. Both HandedOver and
// StillRunning count as sent; only Failed leads to eventDidFail.
void ZGExportWindowController::sendImageViaEmail()
{
    m_mailFailed = false;
    const QString body = ZGLocalizedString("MailContent").arg(ZGBundleInfoValue(QStringLiteral("PublisherURL")));
    m_mail->send(ZGLocalizedString("MailSubject"), body, ZGDataManager::dataManager().gifPath(),
                 [self = QPointer(this)](ZGMailHandOver::Result result) {
                     if (!self)
                         return;
                     self->showProcessingView(false, QString(), false);
                     if (result == ZGMailHandOver::Result::Failed)
                         self->eventDidFail();
                     else
                         // Only a GIF that reached the mail program counts as sent.
                         self->trackExportType(kGAExportEmail);
                 });
}

// The alert goes over the sheet if it is up, else over the window the action started from.
void ZGExportWindowController::eventDidFail()
{
    m_mailFailed = true;
    showAlert(ZGLocalizedString("NoMailAccount"), ZGLocalizedString("NoMailAccountTip"), sheetParent());
    // The file goes, and the project forgets it, so the next action writes it again.
    ZGDataManager &project = ZGDataManager::dataManager();
    const QString gif = project.gifPath();
    // The project forgets the path before the file is removed, so createGIF cannot reuse a path
    // whose file is going away.
    project.setGifPath(QString());
    if (!gif.isEmpty())
        QFile::remove(gif);
}

void ZGExportWindowController::sendViaMessageAction()
{
    m_handler = [this](bool gifAvailable) {
        if (gifAvailable)
            shareImageWithType();
    };
    createGIF();
}

// The Edit-menu window is recorded only while the sheet is hidden. While the sheet is up,
// sheetParent uses the sheet, and m_actionWindow keeps its earlier value.
void ZGExportWindowController::copyGIFAction(QWidget *window)
{
    if (!isVisible())
        m_actionWindow = window;
    sendViaMessageAction();
}

// The copy is made on the thread pool so the UI thread stays free. The GIF path is read here, on
// the UI thread, and handed to the worker by value. The watcher belongs to this sheet and deletes
// itself once finished.
void ZGExportWindowController::shareImageWithType()
{
    showProcessingView(true, ZGLocalizedString("SendingViaMessage"), false);
    using Copied = std::pair<QString, QString>; // the copy, else the path that failed
    auto *watcher = new QFutureWatcher<Copied>(this);
    connect(watcher, &QFutureWatcher<Copied>::finished, this, [this, watcher] {
        watcher->deleteLater();
        showProcessingView(false, QString(), false);
        const auto &[copy, failed] = watcher->result();
        // An empty copy means the copy failed; failed then names the path for the message.
        if (copy.isEmpty()) {
            showAlert(ZGLocalizedString("MessageCopyFailed").arg(failed), ZGLocalizedString("MessageCopyFailedTip"),
                      sheetParent());
            return;
        }
        // The clipboard is filled and the export counted only when a copy exists.
        QGuiApplication::clipboard()->setMimeData(ZGGifFileMimeData(copy));
        trackExportType(kGAExportMessage);
        showAlert(ZGLocalizedString("MessageCopied"), ZGLocalizedString("MessageCopiedTip"), sheetParent());
    });
    watcher->setFuture(QtConcurrent::run([gif = ZGDataManager::dataManager().gifPath()] {
        QString failed;
        const QString copy = ZGCopyGifForSharing(gif, &failed);
        return Copied(copy, failed);
    }));
}

void ZGExportWindowController::tumblrAction()
{
    m_tumblrSheet->showSheet();
}

void ZGExportWindowController::tumblrShareAction(const QString &blog, const QString &caption)
{
    // Blog and caption are captured by value because the continuation runs after the signal's
    // arguments are gone. Progress and the cancel flag are reset for each post, and the title
    // starts at 0%.
    m_handler = [this, blog, caption](bool gifAvailable) {
        if (!gifAvailable)
            return;
        m_tumblrCanceled = false;
        m_tumblrProgress = 0;
        m_posting = true;
        showProcessingView(true, ZGLocalizedString("SendingViaTumblr").arg(0), true);
        // Every post is tagged "gif"; the caption comes from the Tumblr sheet.
        const ZGOAuthParameters parameters{{QStringLiteral("caption"), caption}, {QStringLiteral("tags"), QStringLiteral("gif")}};
        ZGTumblr::tumblr().client().photo(
            blog, ZGDataManager::dataManager().gifPath(), parameters,
            [self = QPointer(this)](double progress) {
                if (self)
                    self->tumblrUploading(progress);
            },
            [self = QPointer(this)](const QString &error) {
                if (self)
                    self->tumblrShareSucessful(error);
            });
    };
    createGIF();
}

void ZGExportWindowController::tumblrUploading(double progress)
{
    // Progress is stored even after a cancel, so cancelTumblrPost can tell whether the upload had
    // already completed. For example, progress 0.456 gives lround(45.6) = 46 in the title.
    m_tumblrProgress = progress;
    if (m_tumblrCanceled || !m_processingSheet)
        return;
    m_processingSheet->setTitle(ZGLocalizedString("SendingViaTumblr").arg(std::lround(progress * 100)));
}

void ZGExportWindowController::tumblrShareSucessful(const QString &error)
{
    // Cleared on every ending, accepted or not, so isPostingToTumblr turns false before any alert
    // shows.
    m_posting = false;
    showProcessingView(false, QString(), false);
    if (!error.isEmpty()) {
        // Not posted: the project stays unsaved, so closing still asks.
        showAlert(error, QString(), sheetParent());
        return;
    }
    trackExportType(kGAExportTumblr);
}
