#pragma once

#include "Effects/ZGAdjustmentSliders.h"

#include <QImage>
#include <QWidget>
#include <memory>

class QListView;
class QSlider;
class ZGEffectListModel;
class ZGFilterManager;
namespace Ui {
class EffectView;
}

// The effects panel: the catalogue as a grid of thumbnails of a sample picture,
// "Original" first, and the exposure, saturation, brightness, hue and contrast
// sliders with a reset button. The panel keeps no effect of its own: choices go
// straight into the filter manager (which the preview follows), and the grid shows
// the manager's choice however it was made.
class ZGEffectViewController : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kCellWidth = 100;
    static constexpr int kCellHeight = 70;

    // On the process-wide filter manager with the "FilterImage" resource.
    explicit ZGEffectViewController(QWidget *parent = nullptr);
    // A null sample leaves the items without thumbnails; the effects still work.
    ZGEffectViewController(ZGFilterManager &manager, const QImage &sample, QWidget *parent = nullptr);
    ~ZGEffectViewController() override;

    QListView *ibvFilter() const;
    ZGEffectListModel *filterItems() const { return m_items; }
    QSlider *slider(ZGAdjustment adjustment) const;

    // Sliders to their neutral positions and the manager back to no effect.
    void resetAdjustment();
    // resetAdjustment with "Original" selected: the reset button, and the project emptied.
    void resetUI();

private:
    void initFilterList();
    void imageBrowserSelectionDidChange();
    void filterIndexChanged(qint64 index);
    void adjustmentChanged(ZGAdjustment adjustment, int position);

    std::unique_ptr<Ui::EffectView> ui;
    ZGFilterManager &m_manager;
    QImage m_sample;
    ZGEffectListModel *m_items = nullptr;
    // The controls are being set to what the manager holds: no edit.
    bool m_followingManager = false;
};
