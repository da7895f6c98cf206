#include "ZGScreenFit.h"

#include <QDialog>
#include <algorithm>
#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QWidget>

namespace {

// Room kept for a title bar and borders before the window manager has told the
// real size of its frame.
constexpr int kFrameAllowance = 40;

} // namespace

QRect ZGAvailableScreenArea(const QWidget *window)
{
    const QWidget *anchor = window->parentWidget() ? window->parentWidget()->window() : window;
    const QScreen *screen = anchor->screen();
    return screen ? screen->availableGeometry() : QRect();
}

void ZGFitToScreen(QWidget *window)
{
    const QRect area = ZGAvailableScreenArea(window);
    if (area.isEmpty())
        return;
    const QSize frame = window->frameGeometry().size() - window->size();
    const int decorationHeight = frame.height() > 0 ? frame.height() : kFrameAllowance;
    const QSize limit(area.width() - frame.width(), area.height() - decorationHeight);
    if (window->minimumWidth() > limit.width() || window->minimumHeight() > limit.height()) {
        if (window->layout())
            window->layout()->setSizeConstraint(QLayout::SetNoConstraint);
        window->setMinimumSize(window->minimumSize().boundedTo(limit));
    }
    window->resize(window->size().boundedTo(limit));
    // A window not placed yet is placed by Qt (a dialog over its parent), inside the screen.
    if (!window->testAttribute(Qt::WA_Moved))
        return;
    // Keep the whole window, title bar included, on the screen.
    QPoint origin = window->pos();
    origin.setX(std::max(area.left(), std::min(origin.x(), area.right() + 1 - window->width() - frame.width())));
    origin.setY(std::max(area.top(), std::min(origin.y(), area.bottom() + 1 - window->height() - decorationHeight)));
    window->move(origin);
}

bool ZGScreenFitter::eventFilter(QObject *watched, QEvent *event)
{
    // Show arrives before the window is mapped, so the fitted size is the first one seen.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (widget->isWindow() && qobject_cast<QDialog *>(widget))
            ZGFitToScreen(widget);
    }
    return false;
}
