/*
 * Loads three cursor pictures once, at construction, and turns cursor kinds into toolkit cursors.
 * shownKind maps a kind whose picture failed to load to the arrow, and cursor switches on that
 * mapped kind, so a missing picture yields the arrow cursor and never an empty one.
 */
#include "ZGPreviewCursors.h"

#include "Platform/ZGResources.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int kCursorSide = 24;

QPixmap loadPicture(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    // Tries <name>.svg first, then <name>.png; a missing or unreadable file falls through, and the
    // first readable one is scaled to fit 24 by 24 keeping its proportions, so a 48 by 32 picture
    // becomes 24 by 16.
    for (const QString &suffix : {QStringLiteral(".svg"), QStringLiteral(".png")}) {
        const QString path = dir.filePath(name + suffix);
        if (!QFileInfo(path).isFile())
            continue;
        QPixmap picture(path);
        if (!picture.isNull())
            return picture.scaled(kCursorSide, kCursorSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return {};
}

QCursor centred(const QPixmap &picture)
{
    // The hot spot is the picture's centre, e.g. (12, 12) for a 24 by 24 picture, so the pointer
    // position is the middle of the picture.
    return QCursor(picture, picture.width() / 2, picture.height() / 2);
}

} // namespace

ZGPreviewCursors::ZGPreviewCursors()
    : ZGPreviewCursors(ZGResourcePath(QStringLiteral("Cursors")))
{
}

ZGPreviewCursors::ZGPreviewCursors(const QString &folder)
    : m_tl2br(loadPicture(folder, QStringLiteral("tl2br")))
    , m_tr2bl(loadPicture(folder, QStringLiteral("tr2bl")))
    , m_rotate(loadPicture(folder, QStringLiteral("rotateCursor")))
{
}

ZGCursorKind ZGPreviewCursors::shownKind(ZGCursorKind kind) const
{
    switch (kind) {
    case ZGCursorKind::ResizeTopLeftToBottomRight:
        return m_tl2br.isNull() ? ZGCursorKind::Arrow : kind;
    case ZGCursorKind::ResizeTopRightToBottomLeft:
        return m_tr2bl.isNull() ? ZGCursorKind::Arrow : kind;
    case ZGCursorKind::Rotate:
        return m_rotate.isNull() ? ZGCursorKind::Arrow : kind;
    default:
        return kind;
    }
}

QCursor ZGPreviewCursors::cursor(ZGCursorKind kind) const
{
    switch (shownKind(kind)) {
    case ZGCursorKind::OpenHand:
        return Qt::OpenHandCursor;
    case ZGCursorKind::ClosedHand:
        return Qt::ClosedHandCursor;
    case ZGCursorKind::ResizeUpDown:
        return Qt::SizeVerCursor;
    case ZGCursorKind::ResizeLeftRight:
        return Qt::SizeHorCursor;
    case ZGCursorKind::ResizeTopLeftToBottomRight:
        return centred(m_tl2br);
    case ZGCursorKind::ResizeTopRightToBottomLeft:
        return centred(m_tr2bl);
    case ZGCursorKind::Rotate:
        return centred(m_rotate);
    case ZGCursorKind::Arrow:
        break;
    }
    return Qt::ArrowCursor;
}
