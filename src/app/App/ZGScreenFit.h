#pragma once

#include <QObject>
#include <QRect>

class QWidget;

// The part of the screen a window may use: the available area (without panels)
// of the screen its parent window is on, else its own screen's.
QRect ZGAvailableScreenArea(const QWidget *window);

// Shrinks a top-level window so that it, with its title bar, fits the available
// screen area, and moves a window already placed back inside that area. Its
// layout's minimum size is given up where needed: a window larger than the screen
// cannot be used at all.
void ZGFitToScreen(QWidget *window);

// Fits every dialog to the screen as it is shown (installed on the application).
class ZGScreenFitter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
