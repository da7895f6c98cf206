/*
 * A flat push button drawn by hand: a rounded face whose colour follows pressed, checked and hover
 * state, a focus ring, and the icon and text centred together. m_hovered is set by the enter and
 * leave events, and m_onIcon replaces the icon while isOn() holds.
 */
#include "ZGFlatButton.h"

#include "ZGAppearance.h"

#include <QEnterEvent>
#include <QPainter>

namespace {
constexpr int kPadding = 8;
constexpr int kSpacing = 6;
constexpr qreal kRadius = 4;
} // namespace

ZGFlatButton::ZGFlatButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // Tab focus only: clicking does not take focus, so the ring appears only when the button is
    // reached from the keyboard.
    setFocusPolicy(Qt::TabFocus);
}

ZGFlatButton::ZGFlatButton(const QString &text, QWidget *parent)
    : ZGFlatButton(parent)
{
    setText(text);
}

void ZGFlatButton::setOnIcon(const QIcon &icon)
{
    m_onIcon = icon;
    update();
}

QSize ZGFlatButton::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    int width = 2 * kPadding;
    int height = metrics.height();
    if (!icon().isNull()) {
        width += iconSize().width();
        height = qMax(height, iconSize().height());
    }
    if (!text().isEmpty())
        width += metrics.horizontalAdvance(text()) + (icon().isNull() ? 0 : kSpacing);
    // Width never drops below the height plus twice the padding. For example, text 50 pixels wide
    // with no icon and a font height of 16 gives 16 + 50 = 66 by 24.
    return {qMax(width, height + 2 * kPadding), height + kPadding};
}

void ZGFlatButton::paintEvent(QPaintEvent *)
{
    using namespace ZGAppearance;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    QColor face = controlColor();
    // Pressed wins over checked, and checked over hover; hover shows only when the button is
    // enabled.
    if (isDown())
        face = activePressedColor();
    else if (isChecked())
        face = activeColor();
    else if (m_hovered && isEnabled())
        face = controlHoverColor();
    painter.setPen(QPen(borderColor(), 1));
    painter.setBrush(face);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    if (hasFocus()) {
        painter.setPen(QPen(activeColor(), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), kRadius, kRadius);
    }

    const QIcon shownIcon = isOn() && !m_onIcon.isNull() ? m_onIcon : icon();
    const QFontMetrics metrics = fontMetrics();
    const int textWidth = text().isEmpty() ? 0 : metrics.horizontalAdvance(text());
    const int iconWidth = shownIcon.isNull() ? 0 : iconSize().width();
    const int contentWidth = iconWidth + textWidth + (iconWidth && textWidth ? kSpacing : 0);
    // Icon and text are centred as one block; in a 100-pixel button a 16-pixel icon and 50 pixels
    // of text take 72 and start at 14.
    int x = (width() - contentWidth) / 2;
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    if (iconWidth) {
        const QRect iconRect(x, (height() - iconSize().height()) / 2, iconWidth, iconSize().height());
        shownIcon.paint(&painter, iconRect, Qt::AlignCenter, mode);
        x += iconWidth + kSpacing;
    }
    if (textWidth) {
        // Text is white while isOn() holds, otherwise the normal or disabled text colour.
        painter.setPen(isEnabled() ? (isOn() ? QColor(Qt::white) : textColor()) : disabledTextColor());
        painter.drawText(QRect(x, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }
}

void ZGFlatButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    // Repaints so that the hover face appears and disappears at once.
    update();
    QAbstractButton::enterEvent(event);
}

void ZGFlatButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}
