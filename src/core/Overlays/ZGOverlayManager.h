#pragma once

#include "ZGOverlay.h"

#include <QList>
#include <QPointF>
#include <limits>
#include <memory>

// Told when overlays are added or removed (not when they are reordered).
class ZGOverlayManagerDelegate
{
public:
    virtual ~ZGOverlayManagerDelegate() = default;
    virtual void overlaysChanged() {}
};

// The ordered overlay list. Index 0 is the top of the stack: drawing walks from the
// last index down to 0, so index 0 covers the others. Used on the main thread; the
// GIF writer reads it while editing is blocked.
class ZGOverlayManager
{
public:
    static constexpr qint64 kNotFound = std::numeric_limits<qint64>::max();

    static ZGOverlayManager &overlayManager();

    ZGOverlayManager() = default;
    ZGOverlayManager(const ZGOverlayManager &) = delete;
    ZGOverlayManager &operator=(const ZGOverlayManager &) = delete;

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
    // overlay not in the list. The delegate is not told.
    void upOverlay(const ZGOverlay *overlay);
    void downOverlay(const ZGOverlay *overlay);

    [[nodiscard]] QList<std::shared_ptr<ZGOverlay>> texts() const { return overlaysOfKind(ZGOverlayKind::Text); }
    [[nodiscard]] qint64 textCount() const { return texts().size(); }
    [[nodiscard]] QList<std::shared_ptr<ZGOverlay>> images() const { return overlaysOfKind(ZGOverlayKind::Image); }
    [[nodiscard]] qint64 imageCount() const { return images().size(); }
    // The last text overlay in list order whose containsPoint answers yes, or null.
    [[nodiscard]] std::shared_ptr<ZGOverlay> selectTextAtPoint(QPointF point) const;

    [[nodiscard]] ZGOverlayManagerDelegate *delegate() const { return m_delegate; }
    // Not owned.
    void setDelegate(ZGOverlayManagerDelegate *delegate) { m_delegate = delegate; }

private:
    [[nodiscard]] QList<std::shared_ptr<ZGOverlay>> overlaysOfKind(ZGOverlayKind kind) const;
    void notifyChanged() const;

    QList<std::shared_ptr<ZGOverlay>> m_overlays;
    ZGOverlayManagerDelegate *m_delegate = nullptr;
};
