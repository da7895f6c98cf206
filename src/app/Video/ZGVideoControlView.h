#pragma once

#include <QWidget>

// The dark strip behind the video window's controls: a vertical gradient with a
// thin dark frame.
class ZGVideoControlView : public QWidget
{
    Q_OBJECT

public:
    explicit ZGVideoControlView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
