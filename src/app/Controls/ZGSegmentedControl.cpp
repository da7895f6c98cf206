/*
 * Keeps a list of segments plus a selected index and a pressed index, each -1 when there is none.
 * segmentRect splits the width among the segments, and segmentAt, the painter and the mouse
 * handlers all go through it. A press records the segment under the left button; the release
 * commits it only if the pointer is still over that segment, and only then can the selection
 * change and segmentClicked fire. Setters that change the count or a label ask for a new layout;
 * the others only repaint.
 */
#include "ZGSegmentedControl.h"

#include "ZGAppearance.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr qreal kRadius = 4;
constexpr int kPadding = 10;
} // namespace

ZGSegmentedControl::ZGSegmentedControl(int segmentCount, QWidget *parent)
    : QWidget(parent)
{
    setSegmentCount(segmentCount);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ZGSegmentedControl::setSegmentCount(int count)
{
    // A negative count becomes zero, a selection now past the end is dropped, and any press in
    // progress is forgotten, so neither index points outside the list.
    m_segments.resize(qMax(0, count));
    if (!isValid(m_selected))
        m_selected = -1;
    m_pressed = -1;
    updateGeometry();
    update();
}

void ZGSegmentedControl::setLabel(int segment, const QString &label)
{
    if (!isValid(segment))
        return;
    m_segments[segment].label = label;
    updateGeometry();
    update();
}

void ZGSegmentedControl::setIcon(int segment, const QIcon &icon)
{
    if (!isValid(segment))
        return;
    m_segments[segment].icon = icon;
    update();
}

bool ZGSegmentedControl::isSegmentEnabled(int segment) const
{
    return isValid(segment) && m_segments[segment].enabled;
}

void ZGSegmentedControl::setSegmentEnabled(int segment, bool enabled)
{
    if (!isValid(segment) || m_segments[segment].enabled == enabled)
        return;
    m_segments[segment].enabled = enabled;
    update();
}

void ZGSegmentedControl::setSelectedSegment(int segment)
{
    m_selected = isValid(segment) ? segment : -1;
    update();
}

void ZGSegmentedControl::setTrackingMode(TrackingMode mode)
{
    m_mode = mode;
    // Momentary mode shows no lasting selection, so any selection is cleared.
    if (mode == Momentary)
        m_selected = -1;
    update();
}

QRect ZGSegmentedControl::segmentRect(int segment) const
{
    if (!isValid(segment))
        return {};
    // Segments share the width evenly; the last one takes the remainder.
    const int count = segmentCount();
    // For a width of 100 and 3 segments the edges are 0, 33, 66 and 100, giving widths 33, 33 and
    // 34.
    const int left = width() * segment / count;
    const int right = width() * (segment + 1) / count;
    return {left, 0, right - left, height()};
}

int ZGSegmentedControl::segmentAt(const QPoint &pos) const
{
    for (int i = 0; i < segmentCount(); ++i)
        if (segmentRect(i).contains(pos))
            return i;
    return -1;
}

QSize ZGSegmentedControl::sizeHint() const
{
    // Each segment gets the width of the widest label (at least 16) plus padding on both sides:
    // with labels 40 and 60 wide in 3 segments, the hint is 3 * 80 = 240 wide.
    int widest = 16;
    for (const Segment &segment : m_segments)
        widest = qMax(widest, segment.label.isEmpty() ? 16 : fontMetrics().horizontalAdvance(segment.label));
    return {segmentCount() * (widest + 2 * kPadding), fontMetrics().height() + 10};
}

void ZGSegmentedControl::paintEvent(QPaintEvent *)
{
    using namespace ZGAppearance;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-pixel border on pixel centres, and clipping to the rounded
    // shape keeps the segment fills inside the corners.
    const QRectF outline = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(outline, kRadius, kRadius);
    painter.setClipPath(shape);
    painter.fillRect(rect(), controlColor());

    for (int i = 0; i < segmentCount(); ++i) {
        const Segment &segment = m_segments[i];
        const QRect area = segmentRect(i);
        const bool enabled = isEnabled() && segment.enabled;
        const bool pressed = enabled && i == m_pressed;
        // Selection is drawn only in SelectOne mode; a press takes precedence over the selection,
        // and a disabled selected segment is drawn darker.
        const bool on = i == m_selected && m_mode == SelectOne;
        if (pressed)
            painter.fillRect(area, activePressedColor());
        else if (on)
            painter.fillRect(area, enabled ? activeColor() : activeColor().darker(160));
        // Each segment after the first draws a divider along its left edge.
        if (i > 0) {
            painter.setPen(QPen(borderColor(), 1));
            painter.drawLine(QPointF(area.left() + 0.5, 0), QPointF(area.left() + 0.5, height()));
        }
        if (!segment.icon.isNull()) {
            const QSize iconSize(16, 16);
            const QRect iconRect(area.center() - QPoint(iconSize.width() / 2, iconSize.height() / 2), iconSize);
            segment.icon.paint(&painter, iconRect, Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);
        } else {
            painter.setPen(enabled ? (pressed || on ? QColor(Qt::white) : textColor()) : disabledTextColor());
            painter.drawText(area, Qt::AlignCenter, segment.label);
        }
    }
    // Clipping is switched off so that the border stroke, which lies partly outside the path, is
    // drawn in full.
    painter.setClipping(false);
    painter.setPen(QPen(borderColor(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}

void ZGSegmentedControl::mousePressEvent(QMouseEvent *event)
{
    const int segment = segmentAt(event->position().toPoint());
    // A press with another button, on a disabled segment or outside every segment leaves nothing
    // pressed.
    m_pressed = event->button() == Qt::LeftButton && isSegmentEnabled(segment) ? segment : -1;
    update();
}

void ZGSegmentedControl::mouseReleaseEvent(QMouseEvent *event)
{
    const int pressed = m_pressed;
    m_pressed = -1;
    update();
    // Releasing away from the pressed segment cancels the click, so neither the selection nor the
    // signal changes.
    if (pressed < 0 || segmentAt(event->position().toPoint()) != pressed)
        return;
    if (m_mode == SelectOne)
        m_selected = pressed;
    emit segmentClicked(pressed);
}
