#pragma once

#include "Overlays/ZGOverlayManager.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QComboBox;
class QSlider;
class QToolButton;
class ZGHoverTableView;
class ZGOverlay;
class ZGOverlayTableModel;
class ZGPreview;
class ZGText;
namespace Ui {
class OverlaysView;
}

// The overlays panel: every overlay in stacking order, top first, and the selected
// one's first and last frame, opacity and place in the stack. Its selection follows
// the preview's selected overlay and the other way round.
class ZGOverlaysViewController : public QWidget, public ZGOverlayManagerDelegate
{
    Q_OBJECT

public:
    explicit ZGOverlaysViewController(ZGOverlayManager &manager = ZGOverlayManager::overlayManager(),
                                      QWidget *parent = nullptr);
    ~ZGOverlaysViewController() override;

    // Not owned.
    void setPreview(ZGPreview *preview);

    ZGHoverTableView *tvOverlays() const;
    ZGOverlayTableModel *tableModel() const { return m_model; }
    std::shared_ptr<ZGOverlay> selectingOverlay() const { return m_selectingOverlay; }

    // Both pop-ups offer frames 1 to the project's frame count; the end pop-up then "∞".
    void updateFrameCount();
    void updateFrameCount(qint64 frameCount);
    // The controls show the overlay (null: none, all disabled).
    void updateUIWithOverlay(std::shared_ptr<ZGOverlay> overlay);
    // Selects the overlay's row without telling the preview back.
    void selectOverlay(const ZGOverlay *overlay);

    // ZGOverlayManagerDelegate
    void overlaysChanged() override;

    void startChanged(int item);
    void endChanged(int item);
    void opacityChanged(int percent);
    void upAction();
    void downAction();
    void deleteAction();

private:
    // Up or down the stack, the row following it.
    void moveSelected(void (ZGOverlayManager::*move)(const ZGOverlay *));
    void tableSelectionChanged();
    void updateTableCell();
    void textDidProcessEditing(ZGText *text);
    void didChange();

    std::unique_ptr<Ui::OverlaysView> ui;
    ZGOverlayManager &m_manager;
    ZGOverlayTableModel *m_model;
    QPointer<ZGPreview> m_preview;
    std::shared_ptr<ZGOverlay> m_selectingOverlay;
    qint64 m_frameCount = 0;
    bool m_updatingUI = false;
};
