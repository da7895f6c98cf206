#include "ZGStepper.h"

#include "ZGAppearance.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>

ZGStepper::ZGStepper(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ZGStepper::setValue(double value)
{
    m_value = qBound(m_minimum, value, m_maximum);
}

void ZGStepper::setRange(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = qMax(minimum, maximum);
    setValue(m_value);
}

ZGStepper::Arrow ZGStepper::arrowAt(const QPoint &pos) const
{
    if (!rect().contains(pos))
        return None;
    return pos.y() < height() / 2 ? Up : Down;
}

void ZGStepper::paintEvent(QPaintEvent *)
{
    using namespace ZGAppearance;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(borderColor(), 1));
    painter.setBrush(controlColor());
    painter.drawRoundedRect(face, 3, 3);

    const qreal half = height() / 2.0;
    if (m_pressed != None)
        painter.fillRect(QRectF(1, m_pressed == Up ? 1 : half, width() - 2, half - 1), activeColor());
    painter.drawLine(QPointF(1, half), QPointF(width() - 1, half));

    const qreal cx = width() / 2.0;
    const qreal w = qMin(8.0, width() - 6.0) / 2;
    const qreal h = qMin(4.0, half / 2);
    painter.setPen(Qt::NoPen);
    const bool enabled = isEnabled();
    painter.setBrush(enabled && m_value < m_maximum ? textColor() : disabledTextColor());
    painter.drawPolygon(QPolygonF{{cx - w, half / 2 + h / 2}, {cx + w, half / 2 + h / 2}, {cx, half / 2 - h / 2}});
    painter.setBrush(enabled && m_value > m_minimum ? textColor() : disabledTextColor());
    painter.drawPolygon(
        QPolygonF{{cx - w, half * 1.5 - h / 2}, {cx + w, half * 1.5 - h / 2}, {cx, half * 1.5 + h / 2}});
}

void ZGStepper::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton ? arrowAt(event->position().toPoint()) : None;
    update();
}

void ZGStepper::mouseReleaseEvent(QMouseEvent *event)
{
    const Arrow pressed = m_pressed;
    m_pressed = None;
    update();
    if (pressed == None || arrowAt(event->position().toPoint()) != pressed)
        return;
    const double before = m_value;
    setValue(m_value + (pressed == Up ? m_increment : -m_increment));
    if (m_value != before)
        emit valueChanged(m_value);
}
