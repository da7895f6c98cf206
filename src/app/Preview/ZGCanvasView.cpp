#include "ZGCanvasView.h"

#include <QPainter>

ZGCanvasView::ZGCanvasView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(frame);
}

void ZGCanvasView::setFrame(const QRect &frame)
{
    setGeometry(frame);
    m_canvas->setPreviewRect(QRectF(0, 0, frame.width(), frame.height()));
}

void ZGCanvasView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_canvas->drawInContext(painter, height());
}
