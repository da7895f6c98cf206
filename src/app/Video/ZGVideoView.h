#pragma once

#include <QImage>
#include <QSizeF>
#include <QWidget>

// Shows the movie's current picture fitted into the view less a 16-pixel margin on
// every side, centred, never enlarged, on a dark grey ground.
class ZGVideoView : public QWidget
{
    Q_OBJECT

public:
    explicit ZGVideoView(QWidget *parent = nullptr);

    QSizeF videoSize() const { return m_videoSize; }
    void setVideoSize(const QSizeF &size);
    QImage picture() const { return m_picture; }
    void setPicture(const QImage &picture);
    // Where the picture is drawn.
    QRectF contentRect() const;
    // The picture's place for a view of this size.
    static QRectF contentRect(const QSizeF &viewSize, const QSizeF &videoSize);
    // The largest picture the view can show without scaling it down, in device pixels.
    QSize pictureArea() const;

signals:
    // The view's size changed: pictures larger than the area need not be decoded.
    void pictureAreaChanged(const QSize &devicePixels);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QSizeF m_videoSize;
    QImage m_picture;
};
