/*
 * Paints the current frame's picture through the canvas without decoding on the UI thread. A
 * picture the project has already decoded is drawn directly. Otherwise fetchPicture runs the
 * decode on a private one-thread pool, and pictureFetched stores the result only if the same item
 * still stands at the same index, then repaints. m_lastPicture keeps the previous picture on
 * screen while a decode is pending.
 */
#include "ZGCanvasView.h"
#include "Platform/ZGStrings.h"
#include "Utility/ZGHandOver.h"

#include <QFileInfo>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

ZGCanvasView::ZGCanvasView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(frame);
    // A single thread means at most one decode runs at a time.
    m_fetchPool.setMaxThreadCount(1);
    connect(&m_fetch, &QFutureWatcherBase::finished, this, &ZGCanvasView::pictureFetched);
}

void ZGCanvasView::setFrame(const QRect &frame)
{
    setGeometry(frame);
    // The canvas draws in the view's own coordinates, from (0, 0) to the view's size.
    m_canvas->setPreviewRect(QRectF(0, 0, frame.width(), frame.height()));
}

void ZGCanvasView::paintEvent(QPaintEvent *)
{
    const std::optional<QImage> picture = pictureToDraw();
    // pictureToDraw returns nullopt only while a decode is pending, so the last picture is kept
    // for exactly that case.
    if (picture)
        m_lastPicture = *picture;
    const QImage &drawn = picture ? *picture : m_lastPicture;
    QPainter painter(this);
    // A null picture means there is no item at the index, the fetched decode failed, or nothing
    // has been drawn yet.
    if (drawn.isNull()) {
        // A frame whose file can no longer be read says so where its picture would be.
        const ZGDataManager &project = m_canvas->project();
        const qint64 index = m_canvas->frameIndex();
        if (const ZGImageBrowserItemPtr item = project.itemAtIndex(index); item && project.isFrameMissing(index)) {
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(rect().adjusted(16, 16, -16, -16), Qt::AlignCenter | Qt::TextWordWrap,
                             ZGLocalizedString("FrameMissing").arg(QFileInfo(item->path()).fileName()));
        }
        return;
    }
    m_canvas->drawPictureInContext(drawn, painter, height());
}

std::optional<QImage> ZGCanvasView::pictureToDraw()
{
    ZGDataManager &project = m_canvas->project();
    const qint64 index = m_canvas->frameIndex();
    if (std::optional<QImage> decoded = project.decodedPictureAtIndex(index))
        return decoded;
    const ZGImageBrowserItemPtr item = project.itemAtIndex(index);
    // No frame at the index clears the fetched cache and returns an empty image, so nothing is
    // drawn instead of the old picture.
    if (!item) {
        m_fetchedItem.reset();
        m_fetched = QImage();
        return QImage();
    }
    // The item is matched by pointer identity, so a replaced frame at the same index is decoded
    // again.
    if (item == m_fetchedItem)
        return m_fetched;
    fetchPicture(index);
    return std::nullopt;
}

void ZGCanvasView::fetchPicture(qint64 index)
{
    // While a decode runs, a request for another frame is dropped. The update in pictureFetched
    // then paints again, and that paint requests the frame anew.
    if (m_fetch.isRunning())
        return;
    ZGDataManager &project = m_canvas->project();
    m_fetchingIndex = index;
    m_fetchingItem = project.itemAtIndex(index);
    if (!m_fetchingItem)
        return;
    // The worker gets the frame's values, never the frame list.
    const ZGFrameSource frame = ZGFrameSource::of(*m_fetchingItem);
    // The worker receives copied frame values and a reference to the project.
    m_fetch.setFuture(QtConcurrent::run(&m_fetchPool, ZGHandOver([&project, frame] { return project.pictureOfFrame(frame); })));
}

void ZGCanvasView::pictureFetched()
{
    // The picture counts only if the frame still stands where it was decoded from;
    // otherwise the next drawing asks again.
    if (m_canvas->project().itemAtIndex(m_fetchingIndex) == m_fetchingItem) {
        m_fetchedItem = m_fetchingItem;
        m_fetched = m_fetch.result();
    }
    m_fetchingItem.reset();
    update();
}
