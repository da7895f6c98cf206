#pragma once

#include <QCheckBox>

// A flat check box: a dark rounded box that fills with green and shows a white
// tick when checked.
class ZGCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit ZGCheckBox(QWidget *parent = nullptr);
    explicit ZGCheckBox(const QString &text, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
};
