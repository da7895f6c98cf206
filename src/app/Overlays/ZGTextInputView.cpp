#include "ZGTextInputView.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QKeyEvent>

ZGTextInputView::ZGTextInputView(const QRectF &frame, QWidget *parent)
    : QGraphicsView(parent)
{
    // Owned by this view.
    setScene(new QGraphicsScene(this));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Only the editing view shows: the frame and overlays below stay visible.
    setBackgroundBrush(Qt::NoBrush);
    setStyleSheet(QStringLiteral("background: transparent"));
    viewport()->setAutoFillBackground(false);
    setFrame(frame);
}

ZGTextInputView::~ZGTextInputView() = default;

void ZGTextInputView::setFrame(const QRectF &frame)
{
    setGeometry(frame.toRect());
    updateSceneRect();
}

void ZGTextInputView::setScale(QSizeF scale)
{
    m_scale = scale;
    setTransform(QTransform::fromScale(scale.width(), scale.height()));
    updateSceneRect();
}

void ZGTextInputView::setEditingView(QWidget *view)
{
    if (m_proxy) {
        scene()->removeItem(m_proxy);
        delete m_proxy;
        m_proxy = nullptr;
    }
    if (view)
        m_proxy = scene()->addWidget(view);
}

QWidget *ZGTextInputView::editingView() const
{
    return m_proxy ? m_proxy->widget() : nullptr;
}

void ZGTextInputView::placeEditingView(const QRectF &frame, double degrees)
{
    if (!m_proxy)
        return;
    m_proxy->setPos(frame.topLeft());
    m_proxy->setTransformOriginPoint(frame.width() / 2, frame.height() / 2);
    m_proxy->setRotation(degrees);
}

void ZGTextInputView::keyPressEvent(QKeyEvent *event)
{
    // Delete must never reach the preview, which would delete the text being edited.
    QGraphicsView::keyPressEvent(event);
    event->accept();
}

void ZGTextInputView::updateSceneRect()
{
    // The scene is the canvas part that the view shows, so nothing scrolls.
    const qreal sx = m_scale.width() > 0 ? m_scale.width() : 1;
    const qreal sy = m_scale.height() > 0 ? m_scale.height() : 1;
    setSceneRect(0, 0, width() / sx, height() / sy);
}
