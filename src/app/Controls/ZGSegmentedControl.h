#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>

// A flat row of segments, each with a label or an icon and its own enabled state.
// With SelectOne the clicked segment stays selected (green); with Momentary it is
// green only while pressed. Either way a click on an enabled segment emits
// segmentClicked.
class ZGSegmentedControl : public QWidget
{
    Q_OBJECT

public:
    enum TrackingMode { SelectOne, Momentary };

    explicit ZGSegmentedControl(int segmentCount = 0, QWidget *parent = nullptr);

    int segmentCount() const { return int(m_segments.size()); }
    void setSegmentCount(int count);
    void setLabel(int segment, const QString &label);
    void setIcon(int segment, const QIcon &icon);
    bool isSegmentEnabled(int segment) const;
    void setSegmentEnabled(int segment, bool enabled);
    // -1 when no segment is selected.
    int selectedSegment() const { return m_selected; }
    void setSelectedSegment(int segment);
    TrackingMode trackingMode() const { return m_mode; }
    void setTrackingMode(TrackingMode mode);

    // The segment under a point in the control's coordinates, or -1.
    int segmentAt(const QPoint &pos) const;
    QRect segmentRect(int segment) const;

    QSize sizeHint() const override;

signals:
    void segmentClicked(int segment);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct Segment
    {
        QString label;
        QIcon icon;
        bool enabled = true;
    };
    bool isValid(int segment) const { return segment >= 0 && segment < segmentCount(); }

    QList<Segment> m_segments;
    int m_selected = -1;
    int m_pressed = -1;
    TrackingMode m_mode = SelectOne;
};
