#pragma once

#include "Overlays/ZGOverlayManager.h"

#include <QWidget>
#include <memory>

class ZGHoverTableView;
class ZGOverlay;
class ZGOverlayTableModel;
namespace Ui {
class OverlaysView;
}

// The overlays panel: every overlay in stacking order, top first, and the selected
// one's first and last frame, opacity and place in the stack. It follows the overlay
// list (its order, each overlay's changes and the selection, which the preview
// shares) and the project's frame count, and edits through the list's setters.
class ZGOverlaysViewController : public QWidget
{
    Q_OBJECT

public:
    explicit ZGOverlaysViewController(ZGOverlayManager &manager = ZGOverlayManager::overlayManager(),
                                      QWidget *parent = nullptr);
    ~ZGOverlaysViewController() override;

    ZGHoverTableView *tvOverlays() const;
    ZGOverlayTableModel *tableModel() const { return m_model; }
    std::shared_ptr<ZGOverlay> selectingOverlay() const { return m_selectingOverlay; }

    // Both pop-ups offer frames 1 to the frame count; the end pop-up then "∞".
    void updateFrameCount(qint64 frameCount);
    // The controls show the overlay (null: none, all disabled).
    void updateUIWithOverlay(std::shared_ptr<ZGOverlay> overlay);
    // Selects the overlay's row without selecting it in the list again.
    void selectOverlay(const ZGOverlay *overlay);

    void startChanged(int item);
    void endChanged(int item);
    void opacityChanged(int percent);
    void upAction();
    void downAction();
    void deleteAction();

private:
    // The list's order changed: the rows are read again, the selection kept.
    void overlaysChanged();
    // Up or down the stack.
    void moveSelected(void (ZGOverlayManager::*move)(const ZGOverlay *));
    void tableSelectionChanged();

    std::unique_ptr<Ui::OverlaysView> ui;
    ZGOverlayManager &m_manager;
    ZGOverlayTableModel *m_model;
    std::shared_ptr<ZGOverlay> m_selectingOverlay;
    qint64 m_frameCount = 0;
    bool m_updatingUI = false;
};
