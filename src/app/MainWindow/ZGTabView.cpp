/*
 * Hosts one panel at a time and swaps it either at once or by sliding the old and new panels
 * together with a parallel geometry animation. showViewController makes the panel a child and the
 * current one, then records each sliding view with its end frame in m_slide. animationDidEnd
 * applies those frames when the group finishes and hides the panel that left. finishAnimation
 * snaps a running slide to its end, so a new switch or a resize always starts from settled
 * geometry.
 */
#include "ZGTabView.h"

#include <QChildEvent>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

ZGTabView::ZGTabView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tvSettings"));
}

ZGTabView::~ZGTabView()
{
    // Disconnected before stopping so that no finished signal reaches animationDidEnd while the
    // host is being destroyed.
    if (m_animation) {
        m_animation->disconnect(this);
        m_animation->stop();
    }
}

void ZGTabView::showViewController(QWidget *panel, int style)
{
    if (!panel || panel == m_currentVC)
        return;
    // Settles any running slide first, so the old panel's geometry read below is its final frame,
    // not a midway one.
    finishAnimation();

    const QRect bounds = rect();
    QWidget *old = m_currentVC;
    if (panel->parentWidget() != this)
        panel->setParent(this);
    m_currentVC = panel;

    // The first panel (old is null) and any style outside FromRight..FromBottom, NoAnimation
    // included, swap at once.
    if (!old || style < FromRight || style > FromBottom) {
        panel->setGeometry(bounds);
        panel->show();
        if (old)
            old->hide();
        return;
    }

    // y grows downward here: "from above" starts one height higher.
    QPoint offset;
    // With a host 300 wide, FromRight gives offset (300,0): the new panel starts at x=300 and the
    // old one ends at x=-300.
    switch (style) {
    case FromRight: offset = QPoint(bounds.width(), 0); break;
    case FromLeft: offset = QPoint(-bounds.width(), 0); break;
    case FromTop: offset = QPoint(0, -bounds.height()); break;
    default: offset = QPoint(0, bounds.height()); break;
    }
    const QRect start = bounds.translated(offset);
    const QRect oldEnd = old->geometry().translated(-offset);
    panel->setGeometry(start);
    panel->show();
    // Raised so the incoming panel slides over the outgoing one.
    panel->raise();

    m_animation = new QParallelAnimationGroup(this);
    m_slide = {{old, oldEnd}, {panel, bounds}};
    for (const SlideEntry &entry : std::as_const(m_slide)) {
        // Each move is a child of the group, so deleting the group in animationDidEnd deletes them
        // too.
        auto *move = new QPropertyAnimation(entry.view, "geometry", m_animation);
        move->setDuration(kSlideMilliseconds);
        move->setStartValue(entry.view->geometry());
        move->setEndValue(entry.endFrame);
        move->setEasingCurve(QEasingCurve::InOutQuad);
    }
    connect(m_animation, &QAbstractAnimation::finished, this, &ZGTabView::animationDidEnd);
    m_animation->start();
}

void ZGTabView::finishAnimation()
{
    if (!m_animation)
        return;
    // Jumping to the end stops the slide, which ends it as if it had run out.
    m_animation->setCurrentTime(m_animation->totalDuration());
    // After the jump, the finished signal may already have run animationDidEnd and nulled
    // m_animation; otherwise the slide is stopped and ended here.
    if (m_animation) {
        m_animation->stop();
        animationDidEnd();
    }
}

void ZGTabView::animationDidEnd()
{
    // The panel that left is hidden, so that it takes no focus or input outside
    // the host's bounds.
    for (const SlideEntry &entry : std::as_const(m_slide)) {
        // A panel deleted during the slide leaves a null QPointer and is skipped.
        if (!entry.view)
            continue;
        entry.view->setGeometry(entry.endFrame);
        if (entry.view != m_currentVC)
            entry.view->hide();
    }
    m_slide.clear();
    if (m_animation) {
        m_animation->disconnect(this);
        // deleteLater because this can run from inside the group's own finished signal.
        m_animation->deleteLater();
        m_animation = nullptr;
    }
}

void ZGTabView::childEvent(QChildEvent *event)
{
    QWidget::childEvent(event);
    // Only widget children are hidden. showViewController calls show() on a new panel after making
    // it a child, so this does not keep it hidden.
    if (event->added() && event->child()->isWidgetType() && event->child() != m_currentVC)
        static_cast<QWidget *>(event->child())->hide();
}

void ZGTabView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(237, 237, 237));
}

void ZGTabView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The slide's end frames were computed for the old size, so the slide is settled first and the
    // current panel is then stretched to the new bounds.
    finishAnimation();
    if (m_currentVC)
        m_currentVC->setGeometry(rect());
}
