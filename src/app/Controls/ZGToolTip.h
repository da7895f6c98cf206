#pragma once

#include <QKeySequence>
#include <QString>

// A tooltip that says what a control does and, when it has one, its shortcut as
// the desktop writes it: "Create the GIF (Ctrl+E)".
QString ZGToolTip(const QString &what, const QKeySequence &shortcut = {});
