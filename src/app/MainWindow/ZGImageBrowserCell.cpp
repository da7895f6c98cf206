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
} // namespace

ZGImageBrowserCell::ZGImageBrowserCell(const ZGImageBrowserCellLook &look, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_look(look)
{
}

QRectF ZGImageBrowserCell::imageContainerFrame(const QRectF &cell)
{
    return cell.adjusted(0, 0, 0, -kTitleBand);
}

QRectF ZGImageBrowserCell::imageFrame(const QRectF &cell, const QSizeF &pictureSize)
{
    if (pictureSize.width() <= 0 || pictureSize.height() <= 0)
        return {};
    const QRectF inner = imageContainerFrame(cell).adjusted(kImageInset, kImageInset, -kImageInset, -kImageInset);
    const QRectF fit = ZGZoomRect(QRectF(QPointF(), pictureSize), inner);
    if (fit.isEmpty())
        return {};
    return {std::floor(fit.x()), std::floor(fit.y()), std::ceil(fit.width()), std::ceil(fit.height())};
}

QRectF ZGImageBrowserCell::titleFrame(const QRectF &cell, const QSizeF &titleSize)
{
    QRectF title((cell.width() - titleSize.width()) / 2 + cell.x(),
                 cell.bottom() - kTitleBottom - titleSize.height(), titleSize.width(), titleSize.height());
    const float overhang = float(cell.x() + kTitleSideMargin - title.x());
    if (overhang > 0)
        title.adjust(overhang, 0, -overhang, 0);
    return title;
}

QRectF ZGImageBrowserCell::selectionFrame(const QRectF &cell)
{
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
        painter->drawRoundedRect(frame.adjusted(1, 1, -1, -1), 4, 4);
    }

    const QImage thumbnail = index.data(Qt::DecorationRole).value<QImage>();
    if (!thumbnail.isNull()) {
        const QRectF picture = imageFrame(cell, thumbnail.size());
        if (!picture.isEmpty()) {
            painter->fillRect(picture.translated(0, 2), QColor(0, 0, 0, 90));
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawImage(picture, thumbnail);
        }
    } else if (index.data(ThumbnailPendingRole).toBool()) {
        const QRectF placeholder =
            imageContainerFrame(cell).adjusted(kImageInset, kImageInset, -kImageInset, -kImageInset);
        painter->setPen(QPen(QColor(255, 255, 255, 40), 1));
        painter->setBrush(QColor(255, 255, 255, 18));
        painter->drawRoundedRect(placeholder.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    }

    if (index.data(MissingRole).toBool()) {
        // A warning badge in the picture's corner: the frame's file cannot be read.
        const QRectF container = imageContainerFrame(cell);
        const qreal d = std::min<qreal>(18, container.height() / 2);
        const QRectF badge(container.right() - d - 2, container.top() + 2, d, d);
        painter->setPen(QPen(Qt::white, 1.5));
        painter->setBrush(QColor(215, 45, 45));
        painter->drawEllipse(badge);
        QFont font = option.font;
        font.setBold(true);
        font.setPixelSize(int(d * 0.75));
        painter->setFont(font);
        painter->drawText(badge, Qt::AlignCenter, QStringLiteral("!"));
    }

    const QString title = index.data(Qt::DisplayRole).toString();
    if (!title.isEmpty()) {
        QFont font = option.font;
        font.setPointSize(12);
        const QFontMetricsF metrics(font);
        const QRectF frame = titleFrame(cell, QSizeF(metrics.horizontalAdvance(title), metrics.height()));
        painter->setFont(font);
        painter->setPen(Qt::white);
        painter->drawText(frame, Qt::AlignCenter, metrics.elidedText(title, Qt::ElideRight, frame.width()));
    }
    painter->restore();
}
