#pragma once

#include <QImage>
#include <QLinearGradient>
#include <QPointer>
#include <QWidget>

class QLabel;
class ZGVideoPlayer;

// The timeline under the movie: the whole movie as a track, the clip between two
// handles and a playhead at the current time. Pressing a handle or the track seeks
// there; dragging a handle moves that end of the clip (a handle dragged past the
// other becomes the other), dragging elsewhere scrubs. The played and remaining
// times and the clip length are written into the labels given to it.
//
// Geometry (widget pixels, y down): the track is (4, 5, W − 8, 8); a time t lies at
// x = 4 + t / d × (W − 8) for a movie of d seconds.
class ZGVideoBar : public QWidget
{
    Q_OBJECT

public:
    // What a press grabbed.
    enum class Node { Nothing = 0, Track = 1, StartHandle = 2, EndHandle = 3 };

    explicit ZGVideoBar(QWidget *parent = nullptr);
    ~ZGVideoBar() override;

    // The labels the times and the clip length are written into (any may be null).
    void setLabels(QLabel *tfClip, QLabel *tfPlayed, QLabel *tfRemain);

    ZGVideoPlayer *player() const { return m_player; }
    // Takes the player's movie: the clip becomes the whole movie. Null detaches.
    void setPlayer(ZGVideoPlayer *player);

    double duration() const;
    double currentTime() const;
    void setCurrentTime(double seconds);
    // Pauses, then seeks.
    void gotoTime(double seconds);
    double start() const { return m_start; }
    double end() const { return m_end; }
    void setClipStart(double seconds);
    void setClipEnd(double seconds);
    void setCurrentTimeAsStart() { setClipStart(currentTime()); }
    void setCurrentTimeAsEnd() { setClipEnd(currentTime()); }
    void gotoClipStart() { gotoTime(m_start); }
    void gotoClipEnd() { gotoTime(m_end); }
    // Ten frames on or back.
    void gotoNextFrame();
    void gotoPreFrame();
    void updateVideoTip();
    void updateClipTip();
    Node draggingNode() const { return m_draggingNode; }

    QRectF barRect() const;
    double xOfTime(double seconds) const;
    double timeOfX(double x) const;
    // The clip length as shown after the "ClipDuration" label: [hh:][mm:]ss.hhs.
    static QString clipLengthText(double seconds);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The clip's start or end changed.
    void clipChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRectF handleRect(double seconds) const;
    bool hasMovie() const;

    QPointer<QLabel> m_tfClip;
    QPointer<QLabel> m_tfPlayed;
    QPointer<QLabel> m_tfRemain;
    QPointer<ZGVideoPlayer> m_player;
    QImage m_clipTrack;
    QImage m_playTrack;
    double m_barHeight = 8;
    QLinearGradient m_gradient;
    Node m_draggingNode = Node::Nothing;
    bool m_isMouseDown = false;
    double m_start = 0;
    double m_end = 0;
    int m_timeObserverToken = 0;
};
