/*
 * Sets the application-wide Fusion style, a dark palette built from the ZGAppearance colours, and
 * a style sheet for tool tips and line edits.
 */
#include "ZGAppearance.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

void ZGApplyAppearance(QApplication &app)
{
    using namespace ZGAppearance;
    // The factory returns null when the style is unavailable, and the current style then stays.
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        app.setStyle(fusion);

    QPalette palette;
    palette.setColor(QPalette::Window, windowColor());
    palette.setColor(QPalette::WindowText, textColor());
    // Text fields use a literal shade, darker than the window colour, that has no accessor of its
    // own.
    palette.setColor(QPalette::Base, QColor(30, 30, 32));
    palette.setColor(QPalette::AlternateBase, panelColor());
    palette.setColor(QPalette::Text, textColor());
    palette.setColor(QPalette::Button, controlColor());
    palette.setColor(QPalette::ButtonText, textColor());
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Highlight, activeColor());
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, activeColor());
    palette.setColor(QPalette::ToolTipBase, panelColor());
    palette.setColor(QPalette::ToolTipText, textColor());
    palette.setColor(QPalette::PlaceholderText, disabledTextColor());
    // Disabled text in windows, fields and buttons all uses the disabled grey.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledTextColor());
    app.setPalette(palette);

    // The style sheet repeats the border colour and the active green as literals, so changing
    // those accessors does not change it.
    app.setStyleSheet(QStringLiteral(
        "QToolTip { border: 1px solid #1c1c1e; }"
        "QLineEdit { border: 1px solid #1c1c1e; border-radius: 3px; padding: 2px 4px; }"
        "QLineEdit:focus { border-color: rgb(27, 188, 155); }"));
}
