/*
 * A button that paints its colour over a checkerboard and, when clicked, opens a live colour
 * dialog. m_dialog follows that dialog through QPointer, which becomes null when the dialog
 * deletes itself on close, so the next click opens a new one.
 */
#include "ZGColorWell.h"

#include <QPainter>

ZGColorWell::ZGColorWell(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, &ZGColorWell::openDialog);
}

ZGColorWell::~ZGColorWell()
{
    // The dialog is parented to the top window, not the well, so it is deleted here if the well
    // goes first.
    delete m_dialog;
}

void ZGColorWell::setColor(const QColor &color)
{
    // Equal colours return early, so the dialog's live updates emit colorChanged only on a real
    // change.
    if (color == m_color)
        return;
    m_color = color;
    update();
    emit colorChanged(m_color);
}

QSize ZGColorWell::sizeHint() const
{
    return {44, 22};
}

void ZGColorWell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QRectF swatch = frame.adjusted(3, 3, -3, -3);
    p.setPen(QPen(isEnabled() ? QColor(90, 90, 90) : QColor(70, 70, 70), 1));
    p.setBrush(QColor(50, 50, 50));
    p.drawRoundedRect(frame, 3, 3);

    // A checkerboard under the colour shows how transparent it is.
    p.save();
    p.setClipRect(swatch);
    p.fillRect(swatch, Qt::white);
    const int cell = 5;
    for (int y = 0; y * cell < swatch.height(); ++y) {
        // Odd rows start one cell further right, giving 5-pixel squares alternating grey and
        // white.
        for (int x = (y % 2); x * cell < swatch.width(); x += 2)
            p.fillRect(QRectF(swatch.left() + x * cell, swatch.top() + y * cell, cell, cell), QColor(204, 204, 204));
    }
    p.restore();
    // Drawn over the checkerboard, a translucent colour lets it show through.
    p.fillRect(swatch, m_color);
    if (!isEnabled())
        p.fillRect(swatch, QColor(60, 60, 60, 160));
}

void ZGColorWell::openDialog()
{
    if (m_dialog) {
        // A second click while the dialog is open only brings it forward.
        m_dialog->raise();
        return;
    }
    m_dialog = new QColorDialog(m_color, window());
    m_dialog->setOption(QColorDialog::ShowAlphaChannel);
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    const QColor before = m_color;
    connect(m_dialog, &QColorDialog::currentColorChanged, this, &ZGColorWell::setColor);
    // Every pick is applied live, so Cancel restores the colour captured at opening; accepting
    // keeps the last live colour.
    connect(m_dialog, &QColorDialog::rejected, this, [this, before] { setColor(before); });
    m_dialog->open();
}
