#pragma once

#include <QColor>

class QApplication;

// The application's colours: green for active elements, dark greys for panels.
namespace ZGAppearance {
inline QColor activeColor() { return QColor(27, 188, 155); }
inline QColor activePressedColor() { return QColor(20, 150, 124); }
inline QColor windowColor() { return QColor(38, 38, 41); }
inline QColor panelColor() { return QColor(50, 50, 54); }
inline QColor controlColor() { return QColor(66, 66, 71); }
inline QColor controlHoverColor() { return QColor(80, 80, 86); }
inline QColor borderColor() { return QColor(28, 28, 30); }
inline QColor textColor() { return QColor(230, 230, 232); }
inline QColor disabledTextColor() { return QColor(120, 120, 126); }
} // namespace ZGAppearance

// Gives the whole application the dark look: the Fusion style with a dark palette
// whose highlight is the active green.
void ZGApplyAppearance(QApplication &app);
