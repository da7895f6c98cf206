/*
 * Holds an integer kept within [minimum, maximum] and draws up and down arrows in the two halves
 * of a rounded frame. Mouse presses and arrow keys go through step, which adds or subtracts the
 * increment and emits stepped only when the value actually changes. setValue clamps and repaints
 * without emitting. The pressed half is remembered from press to release only to colour its arrow.
 */
#include "ZGStepper.h"

#include <QKeyEvent>

#include "Controls/ZGAppearance.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

ZGStepper::ZGStepper(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
}

void ZGStepper::setMinimum(int minimum)
{
    m_minimum = minimum;
    // Raising the minimum above the maximum drags the maximum up with it (setMaximum does the
    // reverse), so the clamp bounds stay ordered before the value is clamped again.
    m_maximum = std::max(m_maximum, minimum);
    setValue(m_value);
}

void ZGStepper::setMaximum(int maximum)
{
    m_maximum = maximum;
    m_minimum = std::min(m_minimum, maximum);
    setValue(m_value);
}

void ZGStepper::setValue(int value)
{
    m_value = std::clamp(value, m_minimum, m_maximum);
    update();
}

QSize ZGStepper::sizeHint() const
{
    return {15, 24};
}

void ZGStepper::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QColor(90, 90, 90));
    p.setBrush(QColor(50, 50, 50));
    p.drawRoundedRect(frame, 3, 3);
    p.drawLine(QPointF(frame.left(), frame.center().y()), QPointF(frame.right(), frame.center().y()));

    const auto arrow = [&](bool up) {
        const QRectF half = up ? QRectF(frame.topLeft(), QSizeF(frame.width(), frame.height() / 2))
                               : QRectF(QPointF(frame.left(), frame.center().y()), QSizeF(frame.width(), frame.height() / 2));
        const double w = std::min(half.width(), half.height()) * 0.5;
        const QPointF c = half.center();
        // dy flips the triangle: for the up arrow the base sits w/4 below the centre of its half
        // and the tip w/4 above it.
        const double dy = up ? -w / 4 : w / 4;
        QPainterPath path;
        path.moveTo(c.x() - w / 2, c.y() - dy);
        path.lineTo(c.x() + w / 2, c.y() - dy);
        path.lineTo(c.x(), c.y() + dy);
        path.closeSubpath();
        const bool pressed = m_pressedHalf == (up ? 1 : -1);
        const QColor colour = !isEnabled() ? QColor(110, 110, 110) : pressed ? ZGAppearance::activeColor() : QColor(220, 220, 220);
        p.fillPath(path, colour);
    };
    arrow(true);
    arrow(false);
}

void ZGStepper::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The upper half is any y below height / 2: for a height of 24, y = 11.9 steps up and y = 12
    // steps down.
    m_pressedHalf = event->position().y() < height() / 2.0 ? 1 : -1;
    // One step per press. setValue's update repaints the arrow in its pressed colour even when the
    // value cannot move.
    step(m_pressedHalf);
}

void ZGStepper::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right:
        step(1);
        break;
    case Qt::Key_Down:
    case Qt::Key_Left:
        step(-1);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void ZGStepper::step(int direction)
{
    const int before = m_value;
    // Widened so that a step near the int limits cannot overflow.
    setValue(int(std::clamp<qint64>(qint64(m_value) + direction * qint64(m_increment), m_minimum, m_maximum)));
    // At a limit the clamp leaves the value as it was, so nothing is emitted: with a maximum of
    // 100, a value of 100 and an increment of 5, Up does nothing.
    if (m_value != before)
        emit stepped(m_value);
}

void ZGStepper::mouseReleaseEvent(QMouseEvent *)
{
    // Clearing the pressed half and repainting returns the arrow to its normal colour.
    m_pressedHalf = 0;
    update();
}
