#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QParallelAnimationGroup;

// The host of the main window's side panel: it shows one panel at a time and
// replaces it by another, at once or with a 0.3-second slide. Panels become
// children of the host; a panel that is not shown is hidden, never deleted. A
// panel given to the host (as its child) before it is shown is hidden at once:
// left alone it would show with the host, on top of the current panel, and take
// its clicks.
class ZGTabView : public QWidget
{
    Q_OBJECT

public:
    enum AnimationStyle {
        FromRight = 0, // the new panel comes in from the right, the old one leaves to the left
        FromLeft = 1,  // the new panel comes in from the left, the old one leaves to the right
        FromTop = 2,   // the new panel comes down from above, the old one leaves downward
        FromBottom = 3, // the new panel comes up from below, the old one leaves upward
        NoAnimation = 4, // any other value swaps the panels at once
    };
    static constexpr int kSlideMilliseconds = 300;

    explicit ZGTabView(QWidget *parent = nullptr);
    ~ZGTabView() override;

    // The panel shown now; null before the first switch.
    QWidget *currentVC() const { return m_currentVC; }
    // Shows the panel: nothing when it is already current; a running slide is
    // finished at once first; the first panel always appears without a slide.
    void showViewController(QWidget *panel, int style);
    bool isAnimating() const { return m_animation != nullptr; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    struct SlideEntry
    {
        QPointer<QWidget> view;
        QRect endFrame;
    };
    void finishAnimation();
    void animationDidEnd();

    QPointer<QWidget> m_currentVC;
    QParallelAnimationGroup *m_animation = nullptr;
    QList<SlideEntry> m_slide;
};
