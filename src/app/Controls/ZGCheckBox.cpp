/*
 * Paints a QCheckBox itself: a 14-pixel rounded box, filled green when checked or partly checked,
 * with a tick or a dash, a focus ring and the label to its right. The size hint and the hit area
 * follow that drawing.
 */
#include "ZGCheckBox.h"

#include "ZGAppearance.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kBox = 14;
constexpr int kSpacing = 6;
} // namespace

ZGCheckBox::ZGCheckBox(QWidget *parent)
    : QCheckBox(parent)
{
    setCursor(Qt::PointingHandCursor);
}

ZGCheckBox::ZGCheckBox(const QString &text, QWidget *parent)
    : ZGCheckBox(parent)
{
    setText(text);
}

QSize ZGCheckBox::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    const int textWidth = text().isEmpty() ? 0 : kSpacing + metrics.horizontalAdvance(text());
    // For example, a label 40 pixels wide gives a width of 14 + 6 + 40 + 2 = 62; the height is the
    // box or the font height, whichever is taller, plus 2.
    return {kBox + textWidth + 2, qMax(kBox, metrics.height()) + 2};
}

bool ZGCheckBox::hitButton(const QPoint &pos) const
{
    // The whole widget, label included, toggles on click, not only the box.
    return rect().contains(pos);
}

void ZGCheckBox::paintEvent(QPaintEvent *)
{
    using namespace ZGAppearance;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Starting at 1.5 with a side of 13 puts the 1-pixel border on pixel centres; the box is
    // centred vertically.
    const QRectF box(1.5, (height() - kBox) / 2.0, kBox - 1, kBox - 1);
    const bool on = checkState() != Qt::Unchecked;
    QColor fill = on ? activeColor() : controlColor();
    // darker(140) dims a disabled box's fill by the same amount whether it is checked or not.
    if (!isEnabled())
        fill = fill.darker(140);
    painter.setPen(QPen(on ? fill.darker(115) : borderColor(), 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, 3, 3);

    painter.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    if (checkState() == Qt::Checked) {
        QPainterPath tick;
        tick.moveTo(box.left() + 3, box.center().y());
        tick.lineTo(box.left() + 5.8, box.bottom() - 3.5);
        tick.lineTo(box.right() - 3, box.top() + 3.5);
        painter.drawPath(tick);
    } else if (checkState() == Qt::PartiallyChecked) {
        painter.drawLine(QPointF(box.left() + 3.5, box.center().y()), QPointF(box.right() - 3.5, box.center().y()));
    }
    if (hasFocus()) {
        painter.setPen(QPen(activeColor(), 1));
        painter.drawRoundedRect(box.adjusted(-1.5, -1.5, 1.5, 1.5), 4, 4);
    }

    if (!text().isEmpty()) {
        painter.setPen(isEnabled() ? textColor() : disabledTextColor());
        // The label starts at 21, one pixel past the box and the spacing.
        painter.drawText(QRect(kBox + kSpacing + 1, 0, width() - kBox - kSpacing, height()),
                         Qt::AlignVCenter | Qt::AlignLeft, text());
    }
}
