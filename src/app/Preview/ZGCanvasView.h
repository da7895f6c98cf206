#pragma once

#include "Canvas/ZGCanvas.h"
#include "Model/ZGDataManager.h"

#include <QFutureWatcher>
#include <QImage>
#include <QThreadPool>
#include <QWidget>
#include <memory>

// Hosts the canvas inside the preview, sized to the canvas at the preview's scale.
// It does not paint a background of its own, so the preview's shows wherever the
// frame leaves room. Pointer events go to the preview below.
//
// Painting never decodes: a frame whose picture is not decoded yet (or whose
// project is busy decoding for the GIF writer) is decoded on a worker while the
// view keeps showing the picture it drew last, and is drawn once it is ready. A
// decode still running when the view goes only fills the project's picture map.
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
    // The shown frame's picture if it is at hand; else starts decoding it.
    std::optional<QImage> pictureToDraw();
    void fetchPicture(qint64 index);
    void pictureFetched();

    std::unique_ptr<ZGCanvas> m_canvas = std::make_unique<ZGCanvas>();
    // The picture a worker decoded, for the frame it was decoded for.
    ZGImageBrowserItemPtr m_fetchedItem;
    QImage m_fetched;
    // The frame being decoded and where it stood.
    ZGImageBrowserItemPtr m_fetchingItem;
    qint64 m_fetchingIndex = -1;
    // Its own worker: the global pool also runs the toolkit's parallel painting,
    // which the UI thread waits for.
    QThreadPool m_fetchPool;
    QFutureWatcher<QImage> m_fetch;
    // What the view drew last, shown while the next picture is decoded.
    QImage m_lastPicture;
};
