/*
 * Sets up a minimal main window titled from the bundle name, at least 800×560 and opened at
 * 1100×720, with a centred start tip as its central widget; every close is accepted, because
 * windowShouldClose returns true.
 */
#include "ZGMainWindow.h"

#include "Platform/ZGBundleInfo.h"
#include "Platform/ZGServices.h"
#include "Platform/ZGStrings.h"

#include <QCloseEvent>
#include <QLabel>

ZGMainWindow::ZGMainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(ZGBundleInfoValue(QStringLiteral("CFBundleName")));
    setMinimumSize(800, 560);
    resize(1100, 720);
    auto *tip = new QLabel(ZGLocalizedString("StartTip"), this);
    tip->setAlignment(Qt::AlignCenter);
    setCentralWidget(tip);
}

bool ZGMainWindow::windowShouldClose()
{
    // The save-before-closing question arrives with the export sheet; until then
    // an unexported project may close.
    return true;
}

void ZGMainWindow::closeEvent(QCloseEvent *event)
{
    if (windowShouldClose())
        event->accept();
    else
        event->ignore();
}
