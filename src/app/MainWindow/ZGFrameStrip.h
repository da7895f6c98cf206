#pragma once

#include "ZGImageBrowserView.h"

#include <optional>

class ZGDataManager;
class ZGFrameStripModel;

// The main window's frame strip: the project's frames in one scrolling row,
// exactly one selected (amber frame) while frames exist. Frames are reordered by
// dragging them along the strip, dragged out as the files they came from, and
// files dropped on it are announced with filesDropped for the main window to load.
class ZGFrameStrip : public ZGImageBrowserView
{
    Q_OBJECT

public:
    explicit ZGFrameStrip(ZGDataManager &project, QWidget *parent = nullptr);

    ZGFrameStripModel *stripModel() const { return m_model; }

    // Re-reads the project's frames (after frames were added or removed); the
    // selection is cleared.
    void reload();
    // The selected frame, if any.
    std::optional<qint64> selectedIndex() const;
    // Selects the frame and scrolls it into view; an index out of range clears the selection.
    void selectIndex(qint64 index);

signals:
    // The selected frame changed (by the user or by selectIndex).
    void selectionDidChange();
    // Frames were reordered by dragging; the selection moved with its frame.
    void framesMoved();
    // Delete or Backspace was pressed over the strip.
    void removeRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    ZGFrameStripModel *m_model;
};
