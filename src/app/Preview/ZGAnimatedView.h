#pragma once

#include <QImage>
#include <QImageReader>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <memory>

// Plays an animated picture file (the written GIF) on a timer, inside an 8-point
// margin, scaled down to fit and never up, centred. A still picture, or one with a
// single frame, is shown without a timer. With a loop count (0: endless) the
// picture stays on its last frame once the loops are done.
class ZGAnimatedView : public QWidget
{
    Q_OBJECT

public:
    // Room kept free around the picture on every side.
    static constexpr int kMargin = 8;

    explicit ZGAnimatedView(QWidget *parent = nullptr);
    ~ZGAnimatedView() override;

    // Frames advance at the first frame's own duration. The same path again does
    // nothing; an empty path clears the view.
    void setImage(const QString &path);
    // Frames advance every delay seconds.
    void setImage(const QString &path, double delay);
    [[nodiscard]] QString image() const { return m_path; }

    [[nodiscard]] quint64 totalImageFrames() const { return m_totalImageFrames; }
    [[nodiscard]] quint64 currentImageFrame() const { return m_currentImageFrame; }
    [[nodiscard]] qint64 animationLoopCount() const { return m_animationLoopCount; }
    [[nodiscard]] qint64 currentLoopCount() const { return m_currentLoopCount; }
    [[nodiscard]] bool isAnimating() const { return m_animationTimer.isActive(); }
    // What the view shows and where, in view points.
    [[nodiscard]] QImage shownImage() const { return m_shown; }
    [[nodiscard]] QRectF imageFrame() const;

    // The timer's step: the next frame, wrapping into the next loop.
    void imageAnimationTimerFired();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // delay < 0: the first frame's own duration.
    void loadImage(const QString &path, double delay);
    // Reads the next frame in file order; a new reader starts each loop.
    [[nodiscard]] QImage readFrame(bool restart);

    QTimer m_animationTimer;
    QString m_path;
    std::unique_ptr<QImageReader> m_reader;
    QImage m_shown;
    quint64 m_totalImageFrames = 0;
    quint64 m_currentImageFrame = 0;
    qint64 m_animationLoopCount = 0;
    qint64 m_currentLoopCount = 0;
};
