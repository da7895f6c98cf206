/*
 * A delegate that paints one image-browser cell: an optional rounded selection frame, the
 * thumbnail fitted above the title band with a small shadow, a placeholder box while a thumbnail
 * is pending or a frame is missing, a red badge for missing frames, and the title centered at the
 * bottom. The static frame helpers compute each part's rectangle from the cell rectangle alone, so
 * layout and painting agree. Every cell gets the size from the look it was given.
 */
#include "ZGImageBrowserCell.h"

#include "Utility/ZGQuartzUtility.h"


#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
constexpr qreal kTitleBand = 15;
constexpr qreal kImageInset = 8;
constexpr qreal kTitleBottom = 4;
constexpr qreal kTitleSideMargin = 7;
constexpr qreal kSelectionOutset = 5;
constexpr qreal kSelectionBottomRaise = 7;
constexpr qreal kBadgeSize = 24;
constexpr qreal kMissingOpacity = 0.35;
} // namespace

ZGImageBrowserCell::ZGImageBrowserCell(const ZGImageBrowserCellLook &look, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_look(look)
{
}

QRectF ZGImageBrowserCell::imageContainerFrame(const QRectF &cell)
{
    // The bottom kTitleBand pixels are kept for the title.
    return cell.adjusted(0, 0, 0, -kTitleBand);
}

QRectF ZGImageBrowserCell::imageFrame(const QRectF &cell, const QSizeF &pictureSize)
{
    // A picture with no area, or a fit that comes out empty, gives an empty rect, which paint
    // treats as no picture.
    if (pictureSize.width() <= 0 || pictureSize.height() <= 0)
        return {};
    const QRectF inner = imageContainerFrame(cell).adjusted(kImageInset, kImageInset, -kImageInset, -kImageInset);
    const QRectF fit = ZGZoomRect(QRectF(QPointF(), pictureSize), inner);
    if (fit.isEmpty())
        return {};
    // The origin is floored and the size ceiled, snapping the fit to whole pixels.
    return {std::floor(fit.x()), std::floor(fit.y()), std::ceil(fit.width()), std::ceil(fit.height())};
}

QRectF ZGImageBrowserCell::titleFrame(const QRectF &cell, const QSizeF &titleSize)
{
    QRectF title((cell.width() - titleSize.width()) / 2 + cell.x(),
                 cell.bottom() - kTitleBottom - titleSize.height(), titleSize.width(), titleSize.height());
    // overhang is how far the centered title starts left of the side margin, and both sides are
    // trimmed by it so the title stays centered. For example, a 110 px title in a 100 px cell at x
    // 0 starts at -5, giving an overhang of 12 and an 86 px frame from x 7.
    const float overhang = float(cell.x() + kTitleSideMargin - title.x());
    if (overhang > 0)
        title.adjust(overhang, 0, -overhang, 0);
    return title;
}

QRectF ZGImageBrowserCell::selectionFrame(const QRectF &cell)
{
    // The frame reaches 5 px beyond the cell on three sides, but its bottom ends 2 px inside the
    // cell (5 - 7).
    return cell.adjusted(-kSelectionOutset, -kSelectionOutset, kSelectionOutset,
                         kSelectionOutset - kSelectionBottomRaise);
}

QSize ZGImageBrowserCell::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return m_look.cellSize;
}

void ZGImageBrowserCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRectF cell(option.rect);
    // save and restore keep the opacity, pen, brush and font changes below from leaking into the
    // next cell painted with the same painter.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    if (option.state & QStyle::State_Selected) {
        // The border lies inside the frame, like a layer's border.
        const QRectF frame = selectionFrame(cell);
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_look.selectionFillColor);
        painter->drawRoundedRect(frame, 5, 5);
        painter->setPen(QPen(m_look.selectionStrokeColor, 2));
        painter->setBrush(Qt::NoBrush);
        // The stroke is inset by 1 px, half its 2 px width, so the whole line stays within the
        // fill's edge.
        painter->drawRoundedRect(frame.adjusted(1, 1, -1, -1), 4, 4);
    }

    const bool missing = index.data(MissingRole).toBool();
    const QImage thumbnail = index.data(Qt::DecorationRole).value<QImage>();
    const QRectF container = imageContainerFrame(cell).adjusted(kImageInset, kImageInset, -kImageInset, -kImageInset);
    QRectF picture = thumbnail.isNull() ? QRectF() : imageFrame(cell, thumbnail.size());
    if (!picture.isEmpty()) {
        // A frame left out of the GIF shows faded, so that it reads as not there.
        painter->setOpacity(missing ? kMissingOpacity : 1.0);
        // A translucent black rect 2 px below the picture acts as a shadow, and it is faded along
        // with the picture.
        painter->fillRect(picture.translated(0, 2), QColor(0, 0, 0, 90));
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(picture, thumbnail);
        painter->setOpacity(1.0);
    } else if (missing || index.data(ThumbnailPendingRole).toBool()) {
        // With no picture, the placeholder fills the whole inset area, and the badge below anchors
        // to it.
        picture = container;
        painter->setPen(QPen(QColor(255, 255, 255, 40), 1));
        painter->setBrush(QColor(255, 255, 255, 18));
        painter->drawRoundedRect(picture.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    }

    if (missing) {
        // A warning badge over the picture's upper right corner: the frame's file
        // cannot be read. Large enough to be seen in a strip of many frames.
        const qreal d = std::min<qreal>(kBadgeSize, container.height() * 0.6);
        const QRectF anchor = picture.isEmpty() ? container : picture;
        const QRectF badge(anchor.right() - d * 0.75, anchor.top() - d * 0.25, d, d);
        painter->setPen(QPen(Qt::white, 2));
        painter->setBrush(QColor(215, 45, 45));
        painter->drawEllipse(badge.adjusted(1, 1, -1, -1));
        QFont font = option.font;
        font.setBold(true);
        font.setPixelSize(int(d * 0.7));
        painter->setFont(font);
        painter->drawText(badge, Qt::AlignCenter, QStringLiteral("!"));
    }

    const QString title = index.data(Qt::DisplayRole).toString();
    if (!title.isEmpty()) {
        QFont font = option.font;
        // The title font is fixed at 12 points whatever the view's font is. The title is measured
        // unelided to place it, then elided to the frame's width, which titleFrame may have
        // narrowed.
        font.setPointSize(12);
        const QFontMetricsF metrics(font);
        const QRectF frame = titleFrame(cell, QSizeF(metrics.horizontalAdvance(title), metrics.height()));
        painter->setFont(font);
        painter->setPen(Qt::white);
        painter->drawText(frame, Qt::AlignCenter, metrics.elidedText(title, Qt::ElideRight, frame.width()));
    }
    painter->restore();
}
