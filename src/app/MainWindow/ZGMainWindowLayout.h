#pragma once

#include <QWidget>

// Places the main window's content: the side panel column at the right edge, the
// overlays panel at the left edge or hidden beyond it, the preview between them,
// and the start view over everything while the project is empty.
class ZGMainWindowLayout
{
public:
    static constexpr int kSidePanelWidth = 260;
    static constexpr int kOverlaysPanelWidth = 220;

    struct Views
    {
        QWidget *content;   // the whole content area
        QWidget *mainArea;  // above the frame strip; holds the three columns
        QWidget *overlays;  // left column
        QWidget *preview;   // middle
        QWidget *side;      // right column
        QWidget *startView; // child of content
        QWidget *startLoadView;
    };

    explicit ZGMainWindowLayout(const Views &views);

    // The widget takes the placeholder's place and geometry; the placeholder is deleted.
    void replaceOverlaysPanel(QWidget *widget);

    // The columns for the panels shown: the side panel moves back to the right edge
    // only when moveSidePanel is set.
    void placeColumns(bool overlaysShown, bool moveSidePanel);
    // The start view covers the content, its buttons centred on the preview, which
    // spans the whole width with both panels out of sight.
    void placeStartView();
    // True when the side panel's right edge is the area's right edge.
    bool isSidePanelInPlace() const;

private:
    void replace(QWidget *&slot, QWidget *widget);

    Views m_views;
};
