#pragma once

#include <QWidget>

// A flat stepper: an up and a down arrow beside a text field. A click on an arrow
// changes the value by the increment within [minimum, maximum] and emits
// valueChanged; setting the value from code emits nothing.
class ZGStepper : public QWidget
{
    Q_OBJECT

public:
    explicit ZGStepper(QWidget *parent = nullptr);

    double value() const { return m_value; }
    void setValue(double value);
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    void setRange(double minimum, double maximum);
    double increment() const { return m_increment; }
    void setIncrement(double increment) { m_increment = increment; }

    QSize sizeHint() const override { return {15, 22}; }

signals:
    void valueChanged(double value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    enum Arrow { None, Up, Down };
    Arrow arrowAt(const QPoint &pos) const;

    double m_value = 0;
    double m_minimum = 0;
    double m_maximum = 100;
    double m_increment = 1;
    Arrow m_pressed = None;
};
