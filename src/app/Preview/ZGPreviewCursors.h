#pragma once

#include "Overlays/ZGCursorKind.h"

#include <QCursor>
#include <QPixmap>
#include <QString>

// The pointer cursors of overlay editing: the toolkit's arrow, hands and straight
// resize cursors, and the pictures "tl2br", "tr2bl" and "rotateCursor" with their hot
// spot at the centre. A picture that cannot be read leaves its kind to the arrow.
class ZGPreviewCursors
{
public:
    // The pictures of the resource folder "Cursors".
    ZGPreviewCursors();
    // The pictures of a given folder (<name>.svg or <name>.png).
    explicit ZGPreviewCursors(const QString &folder);

    // The kind actually shown for kind: the arrow when its picture is missing.
    [[nodiscard]] ZGCursorKind shownKind(ZGCursorKind kind) const;
    [[nodiscard]] QCursor cursor(ZGCursorKind kind) const;

private:
    QPixmap m_tl2br;
    QPixmap m_tr2bl;
    QPixmap m_rotate;
};
