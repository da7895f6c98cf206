#pragma once

#include <QIcon>

class QPixmap;

// The toolbar's own pictures (white SVG glyphs in the resources): "sticker",
// "overlays", "create". Each comes with a faded copy for the disabled state, since
// the style's own disabled look hardly dims a light glyph on a dark toolbar.
QIcon ZGToolbarIcon(const QString &name);

// Adds pixmap as the normal picture of icon and a faded copy as its disabled one.
void ZGAddNormalAndDisabled(QIcon &icon, const QPixmap &pixmap);
