#pragma once

#include "ZGOverlay.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <limits>
#include <memory>

// Told when overlays are added or removed (not when they are reordered); the
// signals below tell everything, this is kept for callers that prefer a callback.
class ZGOverlayManagerDelegate
{
public:
    virtual ~ZGOverlayManagerDelegate() = default;
    virtual void overlaysChanged() {}
};

// The ordered overlay list and the overlay selected for editing. Index 0 is the top
// of the stack: drawing walks from the last index down to 0, so index 0 covers the
// others. Main thread only: background work draws copies (ZGOverlaySnapshot).
//
// Every change is announced after it happened: the list (added, removed,
// reordered, emptied), an overlay's properties (overlayChanged, from the overlay's
// own setters and its text) and the selection. A change of what the GIF shows
// also marks the project changed.
class ZGOverlayManager : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kNotFound = std::numeric_limits<qint64>::max();

    static ZGOverlayManager &overlayManager();

    ZGOverlayManager() = default;
    ~ZGOverlayManager() override;

    [[nodiscard]] QList<std::shared_ptr<ZGOverlay>> overlays() const { return m_overlays; }
    [[nodiscard]] qint64 overlayCount() const { return m_overlays.size(); }
    // Null for an index below 0 or not below the count.
    [[nodiscard]] std::shared_ptr<ZGOverlay> overlayAtIndex(qint64 index) const;
    // kNotFound when the overlay is not in the list.
    [[nodiscard]] qint64 indexOfOverlay(const ZGOverlay *overlay) const;

    // Puts the overlay on top (index 0). Null or an overlay already listed is ignored.
    void addOverlay(std::shared_ptr<ZGOverlay> overlay);
    // Removing the last image overlay also drops its picture from the image cache.
    void removeOverlay(const ZGOverlay *overlay);
    // Also empties the whole image cache.
    void removeAllOverlays();
    // One place towards index 0 / towards the end; nothing at either end or for an
    // overlay not in the list. The delegate is not told; overlaysReordered is emitted.
    void upOverlay(const ZGOverlay *overlay);
    void downOverlay(const ZGOverlay *overlay);

    [[nodiscard]] QList<std::shared_ptr<ZGOverlay>> texts() const { return overlaysOfKind(ZGOverlayKind::Text); }
    [[nodiscard]] qint64 textCount() const { return texts().size(); }
    [[nodiscard]] QList<std::shared_ptr<ZGOverlay>> images() const { return overlaysOfKind(ZGOverlayKind::Image); }
    [[nodiscard]] qint64 imageCount() const { return images().size(); }
    // The last text overlay in list order whose containsPoint answers yes, or null.
    [[nodiscard]] std::shared_ptr<ZGOverlay> selectTextAtPoint(QPointF point) const;

    // The overlay being edited, or null; its selected flag is on, the previous
    // one's off. Removing the selected overlay clears the selection.
    [[nodiscard]] std::shared_ptr<ZGOverlay> selectedOverlay() const { return m_selected; }
    void setSelectedOverlay(std::shared_ptr<ZGOverlay> overlay);

    [[nodiscard]] ZGOverlayManagerDelegate *delegate() const { return m_delegate; }
    // Not owned.
    void setDelegate(ZGOverlayManagerDelegate *delegate) { m_delegate = delegate; }

signals:
    // The overlay is now at index 0.
    void overlayAdded(ZGOverlay *overlay);
    // The overlay left the list; it is still alive while the signal is handled.
    void overlayRemoved(ZGOverlay *overlay);
    void overlaysReordered();
    // Every overlay was removed.
    void overlaysReset();
    // After any of the four above: for views that simply show the list again.
    void overlaysChanged();
    // A property of a listed overlay changed: frame, angle, opacity, range, shadow,
    // its text or picture.
    void overlayChanged(ZGOverlay *overlay);
    // The selected overlay changed (null: none).
    void selectionChanged(ZGOverlay *overlay);

private:
    [[nodiscard]] QList<std::shared_ptr<ZGOverlay>> overlaysOfKind(ZGOverlayKind kind) const;
    void notifyChanged() const;
    void adopt(ZGOverlay &overlay);
    // After the list changed: delegate, signals and the project's changed mark.
    void listDidChange();

    QList<std::shared_ptr<ZGOverlay>> m_overlays;
    std::shared_ptr<ZGOverlay> m_selected;
    ZGOverlayManagerDelegate *m_delegate = nullptr;
};
