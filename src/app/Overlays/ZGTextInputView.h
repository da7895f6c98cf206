#pragma once

#include <QGraphicsView>
#include <QRectF>
#include <QSizeF>

class QGraphicsProxyWidget;

// The in-place text editor's container: it covers the canvas in the preview and is
// scaled so that its inner units are canvas pixels (y down). The editing view sits in
// it on the text's frame, turned about its centre like the text. Keys typed here stay
// here; pointer presses that miss the editing view go on to the preview.
class ZGTextInputView : public QGraphicsView
{
    Q_OBJECT

public:
    // Covers frame (view points of parent).
    ZGTextInputView(const QRectF &frame, QWidget *parent);
    ~ZGTextInputView() override;

    // Moves and sizes the container; widgets take whole points.
    void setFrame(const QRectF &frame);
    // One inner unit becomes scale view points.
    void setScale(QSizeF scale);
    [[nodiscard]] QSizeF scale() const { return m_scale; }

    // Takes the editing view in (the scene owns it from now on).
    void setEditingView(QWidget *view);
    [[nodiscard]] QWidget *editingView() const;
    // Places the editing view on frame (canvas pixels), turned by degrees about the
    // frame's centre.
    void placeEditingView(const QRectF &frame, double degrees);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void updateSceneRect();

    QSizeF m_scale{1, 1};
    QGraphicsProxyWidget *m_proxy = nullptr;
};
