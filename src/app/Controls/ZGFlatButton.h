#pragma once

#include <QAbstractButton>
#include <QIcon>

// A flat, custom-drawn push button in the application's colours: a dark rounded
// face that turns green while pressed or checked. When an "on" icon is given it
// replaces the icon in those states.
class ZGFlatButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ZGFlatButton(QWidget *parent = nullptr);
    explicit ZGFlatButton(const QString &text, QWidget *parent = nullptr);

    QIcon onIcon() const { return m_onIcon; }
    void setOnIcon(const QIcon &icon);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool isOn() const { return isDown() || isChecked(); }

    QIcon m_onIcon;
    bool m_hovered = false;
};
