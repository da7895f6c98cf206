#pragma once

#include <QWidget>

// A flat up/down stepper holding an integer in [minimum, maximum]. A click on the
// upper half adds the increment, on the lower half subtracts it (the arrow keys do
// the same); stepped() tells of those user changes only, never of setValue().
class ZGStepper : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(int increment READ increment WRITE setIncrement)
    Q_PROPERTY(int value READ value WRITE setValue)

public:
    explicit ZGStepper(QWidget *parent = nullptr);

    int minimum() const { return m_minimum; }
    void setMinimum(int minimum);
    int maximum() const { return m_maximum; }
    void setMaximum(int maximum);
    int increment() const { return m_increment; }
    void setIncrement(int increment) { m_increment = increment; }
    int value() const { return m_value; }
    // Clamped into the range.
    void setValue(int value);

    QSize sizeHint() const override;

signals:
    void stepped(int value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // Up and Right step up, Down and Left step down.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void step(int direction);

    int m_minimum = 0;
    int m_maximum = 100;
    int m_increment = 1;
    int m_value = 0;
    int m_pressedHalf = 0; // 1 upper, -1 lower, 0 none
};
