/*
 * Renders a named SVG resource at five square sizes and stores each size with a copy drawn at 30%
 * opacity as its disabled picture.
 */
#include "ZGToolbarIcons.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

constexpr qreal kDisabledOpacity = 0.3;

} // namespace

void ZGAddNormalAndDisabled(QIcon &icon, const QPixmap &pixmap)
{
    // The faded copy starts fully transparent, so only the glyph itself appears at reduced
    // opacity.
    QPixmap faded(pixmap.size());
    faded.fill(Qt::transparent);
    QPainter painter(&faded);
    painter.setOpacity(kDisabledOpacity);
    painter.drawPixmap(0, 0, pixmap);
    painter.end();
    icon.addPixmap(pixmap, QIcon::Normal);
    icon.addPixmap(faded, QIcon::Disabled);
}

QIcon ZGToolbarIcon(const QString &name)
{
    QSvgRenderer svg(QStringLiteral(":/icons/%1.svg").arg(name));
    QIcon icon;
    // A missing or unreadable resource gives a null icon.
    if (!svg.isValid())
        return icon;
    for (const int side : {16, 24, 32, 48, 64}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
        // The painter is ended so that drawing is finished before the pixmap is added to the icon.
        painter.end();
        ZGAddNormalAndDisabled(icon, pixmap);
    }
    return icon;
}
