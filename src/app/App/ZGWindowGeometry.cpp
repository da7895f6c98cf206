/*
 * Writes the main window's geometry to the preferences and restores it at start, falling back to a
 * window fitted to the screen and centred.
 */
#include "ZGWindowGeometry.h"

#include "App/ZGScreenFit.h"
#include "Platform/ZGUserDefaults.h"

#include <QByteArray>
#include <QStyle>
#include <QWidget>

namespace {

const QString kGeometryKey = QStringLiteral("kMainWindowGeometry");

} // namespace

void ZGRestoreWindowGeometry(QWidget *window)
{
    const QByteArray saved = ZGUserDefaults::standardUserDefaults().objectForKey(kGeometryKey).toByteArray();
    const QRect area = ZGAvailableScreenArea(window);
    // The saved place is kept only when it restores and the window lies wholly inside the
    // available area, or when no screen is known to check against.
    if (!saved.isEmpty() && window->restoreGeometry(saved) && (area.isEmpty() || area.contains(window->geometry())))
        return;
    // With no screen there is nothing to fit to, so the window keeps its current size and place.
    if (area.isEmpty())
        return;
    ZGFitToScreen(window);
    window->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window->size(), area));
}

void ZGSaveWindowGeometry(const QWidget *window)
{
    ZGUserDefaults &defaults = ZGUserDefaults::standardUserDefaults();
    defaults.setObject(window->saveGeometry(), kGeometryKey);
    defaults.synchronize();
}
