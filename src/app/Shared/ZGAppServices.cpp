/*
 * Shared dialogs and link opening: alerts titled with the bundle name, opening an address with a
 * copyable fallback dialog when it cannot be opened, and a rating prompt counted across calls in
 * the user defaults. Dialogs opened here without an explicit parent use the widget set by
 * ZGSetAlertParent.
 */
#include "ZGAppServices.h"

#include "Platform/ZGBundleInfo.h"
#include "Platform/ZGPreferences.h"
#include "Platform/ZGStrings.h"
#include "Platform/ZGUserDefaults.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

namespace {

constexpr qint64 kClosingsBeforePrompt = 10;

// A QPointer, so it reads null once the parent widget is destroyed, and dialogs then open without
// a parent.
QPointer<QWidget> g_alertParent;

} // namespace

void ZGSetAlertParent(QWidget *parent)
{
    g_alertParent = parent;
}

std::unique_ptr<QMessageBox> ZGMakeInformationalAlert(const QString &message, const QString &informative,
                                                      QWidget *parent)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Information,
                                             ZGBundleInfoValue(QStringLiteral("CFBundleName")), message,
                                             QMessageBox::NoButton, parent);
    box->setInformativeText(informative);
    box->addButton(ZGLocalizedString("OK"), QMessageBox::AcceptRole);
    return box;
}

std::unique_ptr<QMessageBox> ZGMakeCopyableAlert(const QString &message, const QString &informative,
                                                 const QString &copyText, const QString &copyButton,
                                                 QWidget *parent)
{
    // The copy text follows the informative text after a blank line.
    auto box = ZGMakeInformationalAlert(message, informative + QStringLiteral("\n\n") + copyText, parent);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPushButton *copy = box->addButton(copyButton, QMessageBox::ActionRole);
    // The lambda keeps its own copy of the text, and the connection ends with the button.
    QObject::connect(copy, &QPushButton::clicked, copy, [copyText] { QGuiApplication::clipboard()->setText(copyText); });
    return box;
}

bool ZGTryOpenURL(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    // Short-circuits: the desktop service is asked only for a valid, non-empty address with a
    // scheme, so text with no scheme is refused here.
    return url.isValid() && !url.isEmpty() && !url.scheme().isEmpty() && QDesktopServices::openUrl(url);
}

void ZGOpenURL(const QString &text)
{
    if (ZGTryOpenURL(text))
        return;
    // The returned box is a temporary, deleted after exec returns at the end of this statement.
    ZGMakeCopyableAlert(ZGLocalizedString("FailedOpenURL"), ZGLocalizedString("FailedOpenURLTip"), text.trimmed(),
                        ZGLocalizedString("CopyAddress"), g_alertParent)
        ->exec();
}

void ZGAskForRating()
{
    ZGUserDefaults &defaults = ZGUserDefaults::standardUserDefaults();
    const QString rateKey = ZGRateKey();
    const QString countKey = ZGRateCountKey();
    // Once the user rated or declined, the prompt never shows again.
    if (defaults.boolForKey(rateKey))
        return;

    const qint64 count = defaults.integerForKey(countKey);
    // Counting from a stored 0, calls see counts 0 to 9 and store 1 to 10; the eleventh call sees
    // 10 and shows the prompt.
    if (count < kClosingsBeforePrompt) {
        defaults.setInteger(count + 1, countKey);
    } else {
        const QString name = ZGBundleInfoValue(QStringLiteral("CFBundleName"));
        QMessageBox box(QMessageBox::Information, name, ZGLocalizedString("Rate").arg(name),
                        QMessageBox::NoButton, g_alertParent);
        box.setInformativeText(ZGLocalizedString("RateTip").arg(name));
        QPushButton *rateNow = box.addButton(ZGLocalizedString("RateNow"), QMessageBox::AcceptRole);
        QPushButton *noRate = box.addButton(ZGLocalizedString("NoRate"), QMessageBox::RejectRole);
        QPushButton *later = box.addButton(ZGLocalizedString("RateLater"), QMessageBox::DestructiveRole);
        box.setDefaultButton(rateNow);
        box.setEscapeButton(later);
        box.exec();
        if (box.clickedButton() == rateNow) {
            ZGOpenURL(ZGBundleInfoValue(QStringLiteral("AppStoreURL")));
            defaults.setBool(true, rateKey);
        } else if (box.clickedButton() == noRate) {
            defaults.setBool(true, rateKey);
        } else {
            // Later, Escape or a box closed without a button restart the count, so the prompt
            // returns after ten more calls.
            defaults.setInteger(0, countKey);
        }
    }
    defaults.synchronize();
}
