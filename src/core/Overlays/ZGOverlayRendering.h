#pragma once

#include "ZGOverlay.h"

#include <QList>
#include <QSizeF>
#include <memory>

class ZGBitmapContext;

// The GIF writer's overlay pass for one frame: clears the canvas-sized y-down layer,
// then draws every overlay shown in the frame of frameIndex from the last in the
// list to the first, so index 0 lies on top.
void ZGDrawOverlaysForFrame(ZGBitmapContext &layer, const QList<std::shared_ptr<ZGOverlay>> &overlays,
                            qint64 frameIndex, QSizeF canvasSize);
