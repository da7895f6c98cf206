/*
 * Draws each control glyph as a single light-grey filled shape on a transparent 40 × 40 pixmap and
 * wraps it in an icon. Three helpers build paths: triangle for play and step arrows, speaker for
 * the sound glyphs, and bracket for the clip glyphs. ClipPlay combines both brackets with a small
 * play triangle.
 */
#include "ZGVideoIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int kSide = 40;

// The apex sits at the middle of the box's right edge when right is true, otherwise at the middle
// of its left edge.
QPainterPath triangle(const QRectF &box, bool right)
{
    QPainterPath path;
    path.moveTo(right ? box.topLeft() : box.topRight());
    path.lineTo(right ? box.right() : box.left(), box.center().y());
    path.lineTo(right ? box.bottomLeft() : box.bottomRight());
    path.closeSubpath();
    return path;
}

QPainterPath speaker()
{
    QPainterPath path;
    // The speaker body, then a cone widening from 10 to 24 pixels tall.
    path.addRect(QRectF(8, 15, 6, 10));
    path.moveTo(14, 15);
    path.lineTo(22, 8);
    path.lineTo(22, 32);
    path.lineTo(14, 25);
    path.closeSubpath();
    return path;
}

// A clip bracket: a bar with short arms pointing inwards.
QPainterPath bracket(bool opening)
{
    QPainterPath path;
    // Each bracket is a 4 × 24 bar from y 8, with 10 × 3 arms at its top and bottom.
    const double x = opening ? 10 : 26;
    const double arm = opening ? 6 : -6;
    path.addRect(QRectF(std::min(x, x + 4), 8, 4, 24));
    path.addRect(QRectF(std::min(x, x + arm + 4), 8, 10, 3));
    path.addRect(QRectF(std::min(x, x + arm + 4), 29, 10, 3));
    return path;
}

} // namespace

QIcon ZGVideoIcon(ZGVideoGlyph glyph)
{
    QPixmap pixmap(kSide, kSide);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(225, 225, 225));
    // Used only by Play.
    const QRectF box(11, 9, 20, 22);
    switch (glyph) {
    case ZGVideoGlyph::Play:
        // Shifted 2 pixels right, so the triangle spans x 13 to 31.
        p.drawPath(triangle(box.adjusted(2, 0, 0, 0), true));
        break;
    case ZGVideoGlyph::Pause:
        p.drawRect(QRectF(11, 9, 7, 22));
        p.drawRect(QRectF(23, 9, 7, 22));
        break;
    case ZGVideoGlyph::StepBack:
        p.drawRect(QRectF(8, 10, 4, 20));
        p.drawPath(triangle(QRectF(13, 10, 10, 20), false));
        p.drawPath(triangle(QRectF(22, 10, 10, 20), false));
        break;
    case ZGVideoGlyph::StepForward:
        p.drawPath(triangle(QRectF(8, 10, 10, 20), true));
        p.drawPath(triangle(QRectF(17, 10, 10, 20), true));
        p.drawRect(QRectF(28, 10, 4, 20));
        break;
    case ZGVideoGlyph::Unmute:
        p.drawPath(speaker());
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(225, 225, 225), 2.5, Qt::SolidLine, Qt::RoundCap));
        // Qt arc angles are in sixteenths of a degree: each wave runs from −50° to +50° around the
        // right-hand side.
        p.drawArc(QRectF(16, 12, 12, 16), -50 * 16, 100 * 16);
        p.drawArc(QRectF(14, 7, 20, 26), -50 * 16, 100 * 16);
        break;
    case ZGVideoGlyph::Mute:
        p.drawPath(speaker());
        p.setPen(QPen(QColor(225, 225, 225), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(26, 15), QPointF(34, 25));
        p.drawLine(QPointF(34, 15), QPointF(26, 25));
        break;
    case ZGVideoGlyph::ClipStart:
        p.drawPath(bracket(true));
        break;
    case ZGVideoGlyph::ClipEnd:
        p.drawPath(bracket(false));
        break;
    case ZGVideoGlyph::ClipPlay:
        // The brackets are moved 4 pixels apart to make room for the triangle between them.
        p.drawPath(bracket(true).translated(-4, 0));
        p.drawPath(bracket(false).translated(4, 0));
        p.drawPath(triangle(QRectF(16, 14, 9, 12), true));
        break;
    }
    // A single 40-pixel picture; the icon scales it for other sizes.
    return QIcon(pixmap);
}
