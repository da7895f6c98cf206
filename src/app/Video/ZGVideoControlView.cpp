/*
 * Paints an opaque vertical dark gradient with a dark frame, filling every pixel, so the opaque
 * attribute holds.
 */
#include "ZGVideoControlView.h"

#include <QLinearGradient>
#include <QPainter>

ZGVideoControlView::ZGVideoControlView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ZGVideoControlView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(51, 50, 49));
    gradient.setColorAt(1, QColor(31, 31, 31));
    p.fillRect(rect(), gradient);
    p.setPen(QColor(21, 21, 20));
    // The frame starts one pixel down, leaving the top row in the gradient colour.
    p.drawRect(rect().adjusted(0, 1, -1, 0));
}
