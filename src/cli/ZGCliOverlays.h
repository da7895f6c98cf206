#pragma once

#include "ZGCliOptions.h"

#include <QSizeF>
#include <cstdio>

class ZGOverlayManager;

// Makes the overlays asked for on the command line, as the app makes new ones (texts
// fitted and centred, stickers placed), applies their options and adds them so that
// the first given lies on top. A sticker whose picture cannot be read is skipped
// with a warning on err.
void ZGAddCliOverlays(const QList<ZGCliOverlay> &overlays, QSizeF canvas, ZGOverlayManager &manager,
                      std::FILE *err);
