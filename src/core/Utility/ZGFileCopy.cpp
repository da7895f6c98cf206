/*
 * Copies a file through a QSaveFile in 1 MiB chunks and commits it only when every read and write
 * succeeded. ZGPathReplacingExtension edits names as strings alone.
 */
#include "ZGFileCopy.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool ZGCopyFileReplacing(const QString &source, const QString &target)
{
    // Rejected before anything is opened, so no temporary file is made.
    if (target.isEmpty() || QFileInfo(target).isDir())
        return false;
    QFile in(source);
    // Only regular files: a named pipe would block the read for good.
    if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    constexpr qint64 kChunk = 1 << 20;
    QByteArray buffer(kChunk, Qt::Uninitialized);
    while (true) {
        const qint64 read = in.read(buffer.data(), kChunk);
        // A read error or a short write cancels, so the commit below discards the partial copy.
        if (read < 0) {
            out.cancelWriting();
            break;
        }
        if (read == 0)
            break;
        if (out.write(buffer.constData(), read) != read) {
            out.cancelWriting();
            break;
        }
    }
    return ZGCommitSaveFile(out);
}

bool ZGCommitSaveFile(QSaveFile &file)
{
    if (file.isOpen() && !file.flush())
        file.cancelWriting();
    // commit() discards the temporary file when writing was cancelled or failed.
    return file.commit();
}

QString ZGPathReplacingExtension(const QString &path, const QString &ext)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // Dots before the last slash, or at the name's start, are ignored: .hidden gives .hidden.gif,
    // and a.b/c gives a.b/c.gif.
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const qsizetype nameStart = slash + 1;
    const QString stem = dot > nameStart ? path.left(dot) : path;
    return stem + QLatin1Char('.') + ext;
}
