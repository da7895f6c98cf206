#pragma once

#include "Canvas/ZGCanvas.h"

#include <QWidget>
#include <memory>

// Hosts the canvas inside the preview, sized to the canvas at the preview's scale.
// It does not paint a background of its own, so the preview's shows wherever the
// frame leaves room. Pointer events go to the preview below.
class ZGCanvasView : public QWidget
{
    Q_OBJECT

public:
    explicit ZGCanvasView(const QRect &frame, QWidget *parent = nullptr);

    [[nodiscard]] ZGCanvas &canvas() { return *m_canvas; }

    // Moves and sizes the view; the canvas then draws into the whole view.
    void setFrame(const QRect &frame);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<ZGCanvas> m_canvas = std::make_unique<ZGCanvas>();
};
