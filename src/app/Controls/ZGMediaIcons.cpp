/*
 * Draws playback glyphs as filled vector paths on a transparent square and packs them into an icon
 * at five sizes, each with a faded disabled copy from ZGAddNormalAndDisabled. glyphPath lays each
 * shape out in a box inset from the square's edges. The triangle helper supplies every arrow, and
 * the skip glyphs add a bar at the end the arrows point to.
 */
#include "ZGMediaIcons.h"

#include "Controls/ZGToolbarIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// A triangle pointing right (or left) inside the box.
QPainterPath triangle(const QRectF &box, bool right)
{
    QPainterPath path;
    if (right) {
        path.moveTo(box.topLeft());
        path.lineTo(box.right(), box.center().y());
        path.lineTo(box.bottomLeft());
    } else {
        path.moveTo(box.topRight());
        path.lineTo(box.left(), box.center().y());
        path.lineTo(box.bottomRight());
    }
    path.closeSubpath();
    return path;
}

// The glyph on a square of side s.
QPainterPath glyphPath(ZGMediaGlyph glyph, qreal s)
{
    // For s = 32 the margin is 7.04, so the box is 17.92 square at (7.04, 7.04), half is 8.96 and
    // the bar is 2.56 wide.
    const qreal m = s * 0.22; // margin
    const QRectF box(m, m, s - 2 * m, s - 2 * m);
    const qreal half = box.width() / 2;
    const qreal bar = s * 0.08;
    QPainterPath path;
    switch (glyph) {
    case ZGMediaGlyph::Play:
        // Play's triangle starts a tenth of the box width in from the left, so it is narrower than
        // the box and still reaches its right edge.
        path = triangle(box.adjusted(box.width() * 0.1, 0, 0, 0), true);
        break;
    case ZGMediaGlyph::Stop:
        // Stop is the box shrunk by 8% of its width on every side.
        path.addRect(box.adjusted(box.width() * 0.08, box.width() * 0.08, -box.width() * 0.08, -box.width() * 0.08));
        break;
    case ZGMediaGlyph::SeekBackward:
    case ZGMediaGlyph::SeekForward: {
        const bool right = glyph == ZGMediaGlyph::SeekForward;
        // Two triangles, each half the box wide, sit side by side and point the same way.
        path.addPath(triangle(QRectF(box.left(), box.top(), half, box.height()), right));
        path.addPath(triangle(QRectF(box.left() + half, box.top(), half, box.height()), right));
        break;
    }
    case ZGMediaGlyph::SkipBackward:
    case ZGMediaGlyph::SkipForward: {
        const bool right = glyph == ZGMediaGlyph::SkipForward;
        // The bar's width is taken out first and the two triangles share the rest: for s = 32, w =
        // (17.92 - 2.56) / 2 = 7.68. Going backward, the triangles start after the bar, so the bar
        // sits on the left.
        const qreal w = (box.width() - bar) / 2;
        const qreal x = right ? box.left() : box.left() + bar;
        path.addPath(triangle(QRectF(x, box.top(), w, box.height()), right));
        path.addPath(triangle(QRectF(x + w, box.top(), w, box.height()), right));
        path.addRect(right ? QRectF(box.right() - bar, box.top(), bar, box.height())
                           : QRectF(box.left(), box.top(), bar, box.height()));
        break;
    }
    }
    return path;
}

QPixmap glyphPixmap(ZGMediaGlyph glyph, int side, const QColor &colour)
{
    QPixmap pixmap(side, side);
    // Filled with transparency first, since a new QPixmap's pixels are not initialised.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(glyphPath(glyph, side), colour);
    return pixmap;
}

} // namespace

QIcon ZGMediaIcon(ZGMediaGlyph glyph, const QColor &colour)
{
    QIcon icon;
    // Several fixed sizes let the icon pick a pixmap that matches the requested size instead of
    // scaling one.
    for (const int side : {16, 24, 32, 48, 64})
        ZGAddNormalAndDisabled(icon, glyphPixmap(glyph, side, colour));
    return icon;
}
