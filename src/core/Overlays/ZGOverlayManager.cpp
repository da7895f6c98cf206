/*
 * Keeps the overlay list and the selection, and turns every edit into signals. Each listed overlay
 * gets a change handler through adopt, which marks the project changed and emits overlayChanged;
 * the handler is cleared whenever an overlay leaves the list or the manager is destroyed. List
 * edits run in a fixed order: change the list, tell the delegate (adds and removals only), emit
 * the specific signal, then listDidChange.
 */
#include "ZGOverlayManager.h"

#include "ZGImage.h"
#include "Model/ZGCacheManager.h"
#include "Model/ZGProjectChanged.h"

#include <algorithm>

ZGOverlayManager &ZGOverlayManager::overlayManager()
{
    // One shared instance, built on first use.
    static ZGOverlayManager manager;
    return manager;
}

ZGOverlayManager::~ZGOverlayManager()
{
    // Overlays can outlive the manager through other shared pointers, so their handlers must not
    // keep calling into it.
    for (const auto &overlay : std::as_const(m_overlays))
        overlay->setChangeHandler({});
}

void ZGOverlayManager::adopt(ZGOverlay &overlay)
{
    overlay.setChangeHandler([this](ZGOverlay &changed) {
        ZGSetProjectChanged(true);
        emit overlayChanged(&changed);
    });
}

void ZGOverlayManager::listDidChange()
{
    ZGSetProjectChanged(true);
    emit overlaysChanged();
}

void ZGOverlayManager::setSelectedOverlay(std::shared_ptr<ZGOverlay> overlay)
{
    // Setting the same overlay again emits nothing.
    if (overlay == m_selected)
        return;
    if (m_selected)
        m_selected->setSelected(false);
    m_selected = std::move(overlay);
    if (m_selected)
        m_selected->setSelected(true);
    emit selectionChanged(m_selected.get());
}

std::shared_ptr<ZGOverlay> ZGOverlayManager::overlayAtIndex(qint64 index) const
{
    if (index < 0 || index >= m_overlays.size())
        return nullptr;
    return m_overlays.at(index);
}

qint64 ZGOverlayManager::indexOfOverlay(const ZGOverlay *overlay) const
{
    const auto it = std::find_if(m_overlays.cbegin(), m_overlays.cend(),
                                 [overlay](const auto &entry) { return entry.get() == overlay; });
    return it == m_overlays.cend() ? kNotFound : qint64(it - m_overlays.cbegin());
}

void ZGOverlayManager::addOverlay(std::shared_ptr<ZGOverlay> overlay)
{
    if (!overlay || indexOfOverlay(overlay.get()) != kNotFound)
        return;
    adopt(*overlay);
    ZGOverlay *added = overlay.get();
    m_overlays.prepend(std::move(overlay));
    notifyChanged();
    emit overlayAdded(added);
    listDidChange();
}

void ZGOverlayManager::removeOverlay(const ZGOverlay *overlay)
{
    const qint64 index = indexOfOverlay(overlay);
    if (index == kNotFound)
        return;
    // Keep the overlay alive until its path has been read.
    const std::shared_ptr<ZGOverlay> removed = m_overlays.takeAt(index);
    removed->setChangeHandler({});
    // imageCount is taken after takeAt, so the cache entry goes only when no image overlay is
    // left.
    if (removed->kind() == ZGOverlayKind::Image && imageCount() == 0)
        ZGCacheManager::cacheManager().removeCacheWithPath(static_cast<const ZGImage &>(*removed).imagePath());
    // Clearing the selection here emits selectionChanged before overlayRemoved.
    if (removed == m_selected)
        setSelectedOverlay(nullptr);
    notifyChanged();
    emit overlayRemoved(removed.get());
    listDidChange();
}

void ZGOverlayManager::removeAllOverlays()
{
    setSelectedOverlay(nullptr);
    // Kept alive until every listener has heard of the reset.
    const QList<std::shared_ptr<ZGOverlay>> removed = std::exchange(m_overlays, {});
    for (const auto &overlay : removed)
        overlay->setChangeHandler({});
    // The cache is cleared even when the list was already empty.
    ZGCacheManager::cacheManager().clearCache();
    notifyChanged();
    emit overlaysReset();
    // An already empty list still gets overlaysChanged but does not mark the project changed.
    if (!removed.isEmpty())
        listDidChange();
    else
        emit overlaysChanged();
}

void ZGOverlayManager::upOverlay(const ZGOverlay *overlay)
{
    const qint64 index = indexOfOverlay(overlay);
    if (index == kNotFound || index == 0)
        return;
    // Index 0 is the top, so moving up swaps with the previous index; listDidChange skips the
    // delegate.
    m_overlays.swapItemsAt(index - 1, index);
    emit overlaysReordered();
    listDidChange();
}

void ZGOverlayManager::downOverlay(const ZGOverlay *overlay)
{
    const qint64 index = indexOfOverlay(overlay);
    if (index == kNotFound || index >= m_overlays.size() - 1)
        return;
    m_overlays.swapItemsAt(index, index + 1);
    emit overlaysReordered();
    listDidChange();
}

std::shared_ptr<ZGOverlay> ZGOverlayManager::selectTextAtPoint(QPointF point) const
{
    const QList<std::shared_ptr<ZGOverlay>> list = texts();
    // Walking from the end returns the text with the highest index that contains the point.
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
        if ((*it)->containsPoint(point))
            return *it;
    }
    return nullptr;
}

QList<std::shared_ptr<ZGOverlay>> ZGOverlayManager::overlaysOfKind(ZGOverlayKind kind) const
{
    QList<std::shared_ptr<ZGOverlay>> result;
    // Results keep list order.
    std::copy_if(m_overlays.cbegin(), m_overlays.cend(), std::back_inserter(result),
                 [kind](const auto &overlay) { return overlay->kind() == kind; });
    return result;
}

void ZGOverlayManager::notifyChanged() const
{
    if (m_delegate)
        m_delegate->overlaysChanged();
}
