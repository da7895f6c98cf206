#pragma once

#include <QAbstractListModel>
#include <memory>

class ZGOverlay;
class ZGOverlayManager;

// The overlays panel's rows: one per overlay of the list, top of the stack first.
// A text shows its whole text and the "AddText" picture, a picture overlay its file
// name and the picture itself; each row describes the overlay's frame range.
class ZGOverlayTableModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // The "OverlayRange" description of the row.
    static constexpr int DescriptionRole = Qt::UserRole + 1;
    static constexpr int kRowHeight = 50;

    explicit ZGOverlayTableModel(ZGOverlayManager &manager, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    [[nodiscard]] std::shared_ptr<ZGOverlay> overlayAtRow(int row) const;
    // -1 when the overlay is not listed.
    [[nodiscard]] int rowOfOverlay(const ZGOverlay *overlay) const;
    // Reads the whole list again.
    void reload();
    // The row shows its overlay's current title and range again.
    void refreshOverlay(const ZGOverlay *overlay);

    // "∞" for the open end, else the frame number.
    static QString endText(qint64 end);
    static QString rangeDescription(const ZGOverlay &overlay);

private:
    ZGOverlayManager &m_manager;
};
