/*
 * Sets the geometry of the content widgets held in a copy of the Views struct. placeColumns lays
 * the three columns across mainArea. placeStartView pushes both panels out of sight and centres
 * the load buttons over a full-width preview. replace swaps a placeholder for a new widget inside
 * the struct, so later placement moves the new widget.
 */
#include "ZGMainWindowLayout.h"

ZGMainWindowLayout::ZGMainWindowLayout(const Views &views)
    : m_views(views)
{
}

void ZGMainWindowLayout::replace(QWidget *&slot, QWidget *widget)
{
    // slot is a reference into m_views, so the placement calls that follow move the new widget.
    // The side panel is raised last so that the newly parented widget does not cover it.
    widget->setParent(m_views.mainArea);
    widget->setGeometry(slot->geometry());
    widget->show();
    delete slot;
    slot = widget;
    m_views.side->raise();
}

void ZGMainWindowLayout::replaceOverlaysPanel(QWidget *widget)
{
    replace(m_views.overlays, widget);
}

void ZGMainWindowLayout::placeColumns(bool overlaysShown, bool moveSidePanel)
{
    const int w = m_views.mainArea->width();
    const int h = m_views.mainArea->height();
    if (moveSidePanel)
        m_views.side->setGeometry(w - kSidePanelWidth, 0, kSidePanelWidth, h);
    // Hidden overlays sit one panel width left of the area, e.g. at x -220, so they keep their
    // size while out of sight.
    m_views.overlays->setGeometry(overlaysShown ? 0 : -kOverlaysPanelWidth, 0, kOverlaysPanelWidth, h);
    const int x = overlaysShown ? kOverlaysPanelWidth : 0;
    // Example: width 1000 with overlays shown gives the preview x 220 and width 1000 - 260 - 220 =
    // 520.
    m_views.preview->setGeometry(x, 0, (w - kSidePanelWidth) - x, h);
}

void ZGMainWindowLayout::placeStartView()
{
    const int w = m_views.mainArea->width();
    const int h = m_views.mainArea->height();
    m_views.side->setGeometry(w, 0, kSidePanelWidth, h);
    m_views.overlays->setGeometry(-kOverlaysPanelWidth, 0, kOverlaysPanelWidth, h);
    m_views.preview->setGeometry(0, 0, w, h);
    m_views.startView->setGeometry(m_views.content->rect());
    QWidget *load = m_views.startLoadView;
    load->resize(load->sizeHint().expandedTo(load->minimumSizeHint()));
    load->move(m_views.preview->geometry().center() - QPoint(load->width() / 2, load->height() / 2));
}

bool ZGMainWindowLayout::isSidePanelInPlace() const
{
    const QRect side = m_views.side->geometry();
    // Returns false while the side panel is parked at x = width by placeStartView. It also returns
    // false after a resize where placeColumns ran without moveSidePanel.
    return side.x() + side.width() == m_views.mainArea->width();
}
