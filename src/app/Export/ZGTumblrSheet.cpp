/*
 * Builds the Tumblr posting sheet from its form, puts localized texts on it, and keeps its
 * controls in step with the process-wide ZGTumblr object through its didGetBlogs and loginChanged
 * signals. Every change of state goes through updateTumblrUI, which rebuilds the blog list and
 * enables or disables the controls. The login button either signs out or starts the web sign-in.
 * The post button closes the sheet and passes the chosen blog and the caption to listeners of
 * shareRequested.
 */
#include "ZGTumblrSheet.h"

#include "ui_TumblrWindow.h"

#include "Shared/ZGAppServices.h"
#include "Export/ZGTumblr.h"
#include "Platform/ZGBundleInfo.h"
#include "Platform/ZGStrings.h"

#include <QMessageBox>

ZGTumblrSheet::ZGTumblrSheet(QWidget *exportSheet)
    : QDialog(exportSheet, Qt::Sheet)
    , ui(std::make_unique<Ui::TumblrWindow>())
{
    ui->setupUi(this);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(ZGLocalizedString("TumblrTitle"));
    ui->lbBlog->setText(ZGLocalizedString("TumblrBlog"));
    ui->lbCaption->setText(ZGLocalizedString("TumblrCaption"));
    ui->btCancel->setText(ZGLocalizedString("Cancel"));
    ui->btTumblrUpload->setText(ZGLocalizedString("TumblrPost"));
    // The default caption fills the placeholder of the localized "ShareContent" text with the
    // bundle's name.
    ui->tfCaption->setText(ZGLocalizedString("ShareContent").arg(ZGBundleInfoValue(QStringLiteral("CFBundleName"))));
    connect(ui->btLogin, &QPushButton::clicked, this, &ZGTumblrSheet::tumblrLoginAction);
    connect(ui->btTumblrUpload, &QPushButton::clicked, this, &ZGTumblrSheet::tumblrShareAction);
    connect(ui->btCancel, &QPushButton::clicked, this, &QDialog::reject);
    ZGTumblr &tumblr = ZGTumblr::tumblr();
    connect(&tumblr, &ZGTumblr::didGetBlogs, this, &ZGTumblrSheet::updateTumblrUI);
    connect(&tumblr, &ZGTumblr::loginChanged, this, &ZGTumblrSheet::updateTumblrUI);
    // This runs once here so the controls are right before any signal from ZGTumblr arrives.
    updateTumblrUI();
}

ZGTumblrSheet::~ZGTumblrSheet() = default;

QComboBox *ZGTumblrSheet::pubBlogs() const
{
    return ui->pubBlogs;
}

QLineEdit *ZGTumblrSheet::tfCaption() const
{
    return ui->tfCaption;
}

QPushButton *ZGTumblrSheet::btLogin() const
{
    return ui->btLogin;
}

QPushButton *ZGTumblrSheet::btTumblrUpload() const
{
    return ui->btTumblrUpload;
}

QLabel *ZGTumblrSheet::tfTumblrTip() const
{
    return ui->tfTumblrTip;
}

void ZGTumblrSheet::showSheet()
{
    updateTumblrUI();
    // open() returns at once and shows the sheet window-modal over its parent, without a nested
    // event loop.
    open();
}

void ZGTumblrSheet::updateTumblrUI()
{
    const ZGTumblr &tumblr = ZGTumblr::tumblr();
    const bool signedIn = tumblr.isLogin();
    // The list is rebuilt on every call, so any blog the user picked goes back to the first one
    // whenever the sign-in or the blog list changes.
    ui->pubBlogs->clear();
    ui->pubBlogs->setEnabled(signedIn);
    ui->tfCaption->setEnabled(signedIn);
    if (!signedIn) {
        ui->btLogin->setText(ZGLocalizedString("Login"));
        ui->tfTumblrTip->setText(ZGLocalizedString("TumblrLoginTip"));
        ui->btTumblrUpload->setEnabled(false);
        return;
    }
    ui->btLogin->setText(ZGLocalizedString("Logout"));
    ui->pubBlogs->addItems(tumblr.blogs());
    // When there are no blogs the index is -1, which leaves nothing selected and currentText
    // empty.
    ui->pubBlogs->setCurrentIndex(ui->pubBlogs->count() > 0 ? 0 : -1);
    QStringList tips{ZGLocalizedString("TumblrSizeTip")};
    if (tumblr.hasBlogs() && tumblr.blogs().isEmpty())
        tips.append(ZGLocalizedString("TumblrNoBlogs"));
    if (tumblr.usesSettingsFile())
        tips.append(ZGLocalizedString("TumblrFallbackTip"));
    // The tips are joined with single spaces into one label text, and the size tip always comes
    // first.
    ui->tfTumblrTip->setText(tips.join(QLatin1Char(' ')));
    // Nothing to post to until a blog is listed.
    ui->btTumblrUpload->setEnabled(ui->pubBlogs->count() > 0);
}

void ZGTumblrSheet::tumblrLoginAction()
{
    ZGTumblr &tumblr = ZGTumblr::tumblr();
    // Signing out refreshes the controls at once rather than waiting for a loginChanged signal.
    if (tumblr.isLogin()) {
        tumblr.logout();
        updateTumblrUI();
        return;
    }
    // Clicking again while the browser is open starts the sign-in over.
    tumblr.login([this](const QString &error) {
        // An empty error string means success. A non-empty one is shown in a modal alert over the
        // sheet, and the controls are refreshed in either case.
        if (!error.isEmpty())
            ZGMakeInformationalAlert(error, QString(), this)->exec();
        updateTumblrUI();
    });
}

void ZGTumblrSheet::tumblrShareAction()
{
    const QString blog = ui->pubBlogs->currentText();
    // With no blog listed the click does nothing and the sheet stays open.
    if (blog.isEmpty())
        return;
    // accept() hides the sheet and emits finished and accepted before shareRequested goes out.
    accept();
    emit shareRequested(blog, ui->tfCaption->text());
}
