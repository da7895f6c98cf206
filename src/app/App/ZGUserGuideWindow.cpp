/*
 * A dialog that shows the bundled HTML guide in a text browser, with a note above it that stays
 * hidden until showInsteadOf fills and reveals it because a web address could not be opened.
 */
#include "ZGUserGuideWindow.h"

#include "Platform/ZGBundleInfo.h"
#include "Platform/ZGStrings.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

ZGUserGuideWindow::ZGUserGuideWindow(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("userGuideWindow"));
    // The localized title is a template whose argument is the application name read from the
    // bundle info.
    setWindowTitle(ZGLocalizedString("UserGuideTitle").arg(ZGBundleInfoValue(QStringLiteral("CFBundleName"))));
    m_note = new QLabel;
    m_note->setObjectName(QStringLiteral("tfNote"));
    m_note->setWordWrap(true);
    // Selectable so the user can copy the address quoted in the note.
    m_note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_note->hide();
    m_browser = new QTextBrowser;
    m_browser->setObjectName(QStringLiteral("tvGuide"));
    // Links that lead out of the guide open in the system browser instead of replacing the page.
    m_browser->setOpenExternalLinks(true);
    m_browser->setSource(QUrl(QStringLiteral("qrc:/guide/index.html")));
    auto *buttons = new QDialogButtonBox;
    buttons->addButton(ZGLocalizedString("Close"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_note);
    layout->addWidget(m_browser, 1);
    layout->addWidget(buttons);
    resize(720, 640);
}

void ZGUserGuideWindow::showInsteadOf(const QString &address)
{
    // Each call replaces the previous note; the address is trimmed of surrounding white space
    // before it is shown.
    m_note->setText(ZGLocalizedString("FailedOpenURL") + QLatin1Char(' ') + ZGLocalizedString("FailedOpenURLTip")
                    + QLatin1Char(' ') + address.trimmed());
    m_note->show();
    show();
    raise();
    activateWindow();
}
