/*
 * Exposes the overlay manager's list as a flat Qt list model whose rows are the manager's indices.
 * Every call reads the manager live, and nothing is cached. Because of that, reload only resets
 * the model so that views ask again. refreshOverlay maps an overlay back to its row and emits
 * dataChanged for that row alone. Titles, pictures and range texts are built on each request, and
 * all text rows share one drawn tile.
 */
#include "ZGOverlayTableModel.h"

#include "Overlays/ZGImage.h"
#include "Overlays/ZGOverlayManager.h"
#include "Overlays/ZGText.h"
#include "Platform/ZGStrings.h"

#include <QFileInfo>
#include <QPainter>
#include <QPixmap>

namespace {

// The picture of text rows: a bold "T" on a rounded tile.
QPixmap addTextPicture()
{
    // The tile is drawn once on first use and then kept, so every text row returns the same
    // pixmap.
    static const QPixmap picture = [] {
        QPixmap pixmap(40, 40);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(27, 188, 155));
        painter.drawRoundedRect(QRectF(2, 2, 36, 36), 6, 6);
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(26);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(2, 2, 36, 36), Qt::AlignCenter, QStringLiteral("T"));
        return pixmap;
    }();
    return picture;
}

QString titleOf(const ZGOverlay &overlay)
{
    // Any overlay that is not a text is treated as an image. Its title is the file name up to the
    // last dot, e.g. "logo.big.png" gives "logo.big".
    if (overlay.kind() == ZGOverlayKind::Text)
        return static_cast<const ZGText &>(overlay).string();
    return QFileInfo(static_cast<const ZGImage &>(overlay).imagePath()).completeBaseName();
}

} // namespace

ZGOverlayTableModel::ZGOverlayTableModel(ZGOverlayManager &manager, QObject *parent)
    : QAbstractListModel(parent)
    , m_manager(manager)
{
}

int ZGOverlayTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_manager.overlayCount());
}

QVariant ZGOverlayTableModel::data(const QModelIndex &index, int role) const
{
    const std::shared_ptr<ZGOverlay> overlay = overlayAtRow(index.row());
    // A null overlay, as for a row the manager does not have, gives an empty value for every role.
    if (!index.isValid() || !overlay)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
        return titleOf(*overlay);
    case DescriptionRole:
        return rangeDescription(*overlay);
    case Qt::DecorationRole:
        if (overlay->kind() == ZGOverlayKind::Text)
            return addTextPicture();
        // The image is scaled to fit within 80 by 80 on each request. The delegate then fits it
        // again into its row square.
        if (const QImage picture = static_cast<const ZGImage &>(*overlay).image(); !picture.isNull())
            return QPixmap::fromImage(picture.scaled(80, 80, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        return {};
    case Qt::SizeHintRole:
        return QSize(100, kRowHeight);
    default:
        return {};
    }
}

Qt::ItemFlags ZGOverlayTableModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

std::shared_ptr<ZGOverlay> ZGOverlayTableModel::overlayAtRow(int row) const
{
    return m_manager.overlayAtIndex(row);
}

int ZGOverlayTableModel::rowOfOverlay(const ZGOverlay *overlay) const
{
    // A null overlay skips the lookup. The manager's not-found value becomes -1, so callers test
    // row >= 0.
    const qint64 index = overlay ? m_manager.indexOfOverlay(overlay) : ZGOverlayManager::kNotFound;
    return index == ZGOverlayManager::kNotFound ? -1 : int(index);
}

void ZGOverlayTableModel::reload()
{
    // An empty reset is enough because data reads the manager directly.
    beginResetModel();
    endResetModel();
}

void ZGOverlayTableModel::refreshOverlay(const ZGOverlay *overlay)
{
    const int row = rowOfOverlay(overlay);
    if (row >= 0)
        emit dataChanged(index(row, 0), index(row, 0));
}

QString ZGOverlayTableModel::endText(qint64 end)
{
    return end == ZGOverlay::kEndless ? QStringLiteral("∞") : QString::number(end);
}

QString ZGOverlayTableModel::rangeDescription(const ZGOverlay &overlay)
{
    // The first placeholder takes the start frame and the second takes endText, e.g. start 3 with
    // the open end gives 3 and ∞.
    return ZGLocalizedString("OverlayRange").arg(overlay.start()).arg(endText(overlay.end()));
}
