#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QColorDialog>
#include <QPointer>


// A flat colour swatch. Clicking it opens a colour dialog with an opacity control,
// window-modal, that changes the well's colour live while the user picks.
class ZGColorWell : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit ZGColorWell(QWidget *parent = nullptr);
    ~ZGColorWell() override;

    QColor color() const { return m_color; }
    // Emits colorChanged when the colour differs from the current one.
    void setColor(const QColor &color);

    // The open dialog, or null.
    QColorDialog *colorDialog() const { return m_dialog; }

    QSize sizeHint() const override;

signals:
    void colorChanged(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void openDialog();

    QColor m_color{Qt::white};
    QPointer<QColorDialog> m_dialog;
};
