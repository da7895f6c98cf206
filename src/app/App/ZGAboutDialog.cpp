/*
 * Builds the About dialog: a top row with the icon, the bundle name as a heading, the version, a
 * summary and the license, then two tabs, one listing each library name and version from
 * ZGLibraryVersions and one rendering attribution Markdown read from a Qt resource, and a Close
 * button. Every widget is made in the constructor and ends up parented to the dialog through the
 * layouts installed on it, so nothing is freed by hand. The object names on the version, license,
 * library and attribution widgets let other code reach them with findChild.
 */
#include "ZGAboutDialog.h"

#include "Platform/ZGBundleInfo.h"
#include "Platform/ZGLibraryVersions.h"
#include "Platform/ZGStrings.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A resource that cannot be opened gives an empty string, and the attribution tab is then blank.
QString attributionMarkdown()
{
    QFile file(QStringLiteral(":/about/ATTRIBUTION.md"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

ZGAboutDialog::ZGAboutDialog(QWidget *parent)
    : QDialog(parent)
{
    // The bundle name is used in the window title and in the heading.
    const QString name = ZGBundleInfoValue(QStringLiteral("CFBundleName"));
    setObjectName(QStringLiteral("aboutWindow"));
    setWindowTitle(ZGLocalizedString("AboutTitle").arg(name));

    auto *icon = new QLabel;
    icon->setPixmap(QIcon(QStringLiteral(":/about/icon.svg")).pixmap(96, 96));
    // Escaped because the label treats the h2 markup as rich text; the title at 458 is plain text
    // and is not escaped.
    auto *heading = new QLabel(QStringLiteral("<h2>%1</h2>").arg(name.toHtmlEscaped()));
    auto *version = new QLabel(
        ZGLocalizedString("AboutVersion").arg(ZGBundleInfoValue(QStringLiteral("CFBundleShortVersionString"))));
    version->setObjectName(QStringLiteral("tfVersion"));
    auto *summary = new QLabel(ZGLocalizedString("AboutSummary"));
    auto *license = new QLabel(ZGLocalizedString("AboutLicense"));
    license->setObjectName(QStringLiteral("tfLicense"));
    license->setWordWrap(true);
    // Version, summary and license can be selected with the mouse for copying; the heading cannot.
    for (QLabel *label : {version, summary, license})
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *texts = new QVBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{heading, version, summary, license})
        texts->addWidget(w);
    texts->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(texts, 1);

    auto *libraries = new QTreeWidget;
    libraries->setObjectName(QStringLiteral("tvLibraries"));
    // The list is flat, so the branch indent is dropped; the two columns are name and version, and
    // there is no header row.
    libraries->setRootIsDecorated(false);
    libraries->setColumnCount(2);
    libraries->setHeaderHidden(true);
    for (const ZGLibraryVersion &library : ZGLibraryVersions())
        libraries->addTopLevelItem(new QTreeWidgetItem(QStringList{library.name, library.version}));
    // The name column is sized to its longest entry.
    libraries->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

    auto *attribution = new QTextBrowser;
    attribution->setObjectName(QStringLiteral("tvAttribution"));
    // Links in the attribution open in the system browser instead of replacing the shown text.
    attribution->setOpenExternalLinks(true);
    attribution->setMarkdown(attributionMarkdown());

    auto *tabs = new QTabWidget;
    tabs->addTab(libraries, ZGLocalizedString("AboutLibraries"));
    tabs->addTab(attribution, ZGLocalizedString("AboutAttribution"));

    auto *buttons = new QDialogButtonBox;
    // RejectRole ties Close to reject(), the same path the Escape key takes in a QDialog.
    buttons->addButton(ZGLocalizedString("Close"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(tabs, 1);
    layout->addWidget(buttons);
    resize(520, 480);
}
