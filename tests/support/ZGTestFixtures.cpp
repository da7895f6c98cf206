/*
 * Writes fixture files: solid-colour GIFs through giflib, a many-page PackBits TIFF byte by byte,
 * a PNG whose header claims any size, and painted test pictures. The long GIF and the long TIFF
 * share ZGLongFileColour, so page n of either is the same grey and a test can check which page it
 * got. PNG chunks get big-endian lengths and a CRC, while the TIFF is little-endian.
 */
#include "ZGTestFixtures.h"

#include <QFile>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <gif_lib.h>
#include <vector>

namespace {

// A GIF of pictures, picture i filled with palette entry i % 16 (at most 16 entries).
bool writeSolidGif(const QString &path, const QList<QColor> &palette, int pictures, QSize size)
{
    // The colour map is fixed at 16 entries with 4-bit colour resolution, so larger palettes are
    // refused.
    if (palette.size() > 16)
        return false;
    int error = 0;
    GifFileType *gif = EGifOpenFileName(QFile::encodeName(path).constData(), false, &error);
    if (!gif)
        return false;
    ColorMapObject *map = GifMakeMapObject(16, nullptr);
    for (int i = 0; i < palette.size(); ++i)
        map->Colors[i] = GifColorType{GifByteType(palette[i].red()), GifByteType(palette[i].green()),
                                      GifByteType(palette[i].blue())};
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, size.width(), size.height(), 4, 0, map) == GIF_OK;
    std::vector<GifPixelType> line(size.width());
    // Each picture is a full-screen image of the single index i % 16, written row by row; once any
    // step fails, the rest are skipped.
    for (int i = 0; ok && i < pictures; ++i) {
        std::fill(line.begin(), line.end(), GifPixelType(i % 16));
        ok = EGifPutImageDesc(gif, 0, 0, size.width(), size.height(), false, nullptr) == GIF_OK;
        for (int y = 0; ok && y < size.height(); ++y)
            ok = EGifPutLine(gif, line.data(), size.width()) == GIF_OK;
    }
    // Closing comes first in the expression, so the file is closed and the map freed even after an
    // earlier failure.
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    GifFreeMapObject(map);
    return ok;
}

} // namespace

bool ZGWriteTestGif(const QString &path, const QList<QColor> &colours, QSize size)
{
    // One picture per colour, so picture i shows colours[i].
    return writeSolidGif(path, colours, int(colours.size()), size);
}

QImage ZGPhotoLikeImage(QSize size, int seed)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor::fromHsv((200 + seed * 17) % 360, 120, 235));
    sky.setColorAt(1, QColor::fromHsv((30 + seed * 11) % 360, 90, 120));
    p.fillRect(image.rect(), sky);
    for (int i = 0; i < 12; ++i) {
        // The max(1, …) guards keep the modulo defined for empty sizes; radii start at 10.
        const int x = (i * 97 + seed * 53) % std::max(1, size.width());
        const int y = (i * 61 + seed * 29) % std::max(1, size.height());
        const int r = 10 + (i * 13 + seed) % std::max(10, size.width() / 5);
        QRadialGradient blob(x, y, r);
        blob.setColorAt(0, QColor::fromHsv((i * 40 + seed * 23) % 360, 200, 250, 220));
        blob.setColorAt(1, QColor(0, 0, 0, 0));
        p.setBrush(blob);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPoint(x, y), r, r);
    }
    return image;
}

bool ZGWriteSolidImage(const QString &path, QSize size, const QColor &colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    // QImage picks the file format from the path's suffix.
    return image.save(path);
}

namespace {

quint32 crc32(const QByteArray &bytes)
{
    // The CRC-32 that PNG chunks carry, computed bit by bit in reflected form.
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void appendBigEndian(QByteArray &bytes, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char((value >> shift) & 0xff));
}

void appendChunk(QByteArray &png, const QByteArray &type, const QByteArray &data)
{
    // Each chunk is length, type, data and then a CRC over type and data only.
    appendBigEndian(png, quint32(data.size()));
    png += type + data;
    appendBigEndian(png, crc32(type + data));
}

} // namespace

QColor ZGLongFileColour(int picture)
{
    // Sixteen greys in steps of 17 from 0 to 255: picture 5 is grey 85, and picture 21 is 85
    // again.
    const int grey = (picture % 16) * 17;
    return QColor(grey, grey, grey);
}

bool ZGWriteLongGif(const QString &path, int pictures, QSize size)
{
    QList<QColor> palette;
    for (int i = 0; i < 16; ++i)
        palette.append(ZGLongFileColour(i));
    return writeSolidGif(path, palette, pictures, size);
}

namespace {

void appendLittleEndian(QByteArray &bytes, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.append(char((value >> (8 * i)) & 0xff));
}

// A row of one byte value, PackBits-compressed: runs of at most 128.
QByteArray packedRow(int width, quint8 value)
{
    QByteArray row;
    for (int left = width; left > 0;) {
        const int run = std::min(left, 128);
        // A PackBits repeat header byte n means 257 − n copies. Width 300 gives runs 128, 128 and
        // 44, coded as 129, v, 129, v, 213, v.
        row.append(char(run == 1 ? 0 : 257 - run));
        row.append(char(value));
        left -= run;
    }
    return row;
}

} // namespace

bool ZGWriteLongTiff(const QString &path, int pages, QSize size)
{
    constexpr int kEntries = 9;
    // Nine 12-byte entries plus the 2-byte count and the 4-byte next offset make 114 bytes per
    // directory, which the assertion checks.
    constexpr int kIfdBytes = 2 + kEntries * 12 + 4;
    QByteArray tiff("II*\0", 4);
    appendLittleEndian(tiff, 0, 4); // the first page's directory, set below
    // Position of the 4-byte slot that must point at the next directory: first the header's, then
    // each directory's tail. The last one is left 0 to end the chain.
    qsizetype previousNext = 4;
    for (int page = 0; page < pages; ++page) {
        QByteArray strip;
        // All rows of a page are identical, and the whole page goes into one strip.
        const QByteArray row = packedRow(size.width(), quint8(ZGLongFileColour(page).red()));
        for (int y = 0; y < size.height(); ++y)
            strip += row;
        const quint32 stripBytes = quint32(strip.size());
        const quint32 stripAt = quint32(tiff.size());
        tiff += strip;
        if (tiff.size() % 2) // directories start on a word boundary
            tiff.append('\0');
        const quint32 ifdAt = quint32(tiff.size());
        for (int i = 0; i < 4; ++i)
            tiff[previousNext + i] = char((ifdAt >> (8 * i)) & 0xff);
        appendLittleEndian(tiff, kEntries, 2);
        const auto entry = [&tiff](quint16 tag, quint16 type, quint32 value) {
            appendLittleEndian(tiff, tag, 2);
            appendLittleEndian(tiff, type, 2);
            appendLittleEndian(tiff, 1, 4);
            appendLittleEndian(tiff, value, 4);
        };
        constexpr quint16 kShort = 3;
        constexpr quint16 kLong = 4;
        entry(256, kLong, quint32(size.width()));
        entry(257, kLong, quint32(size.height()));
        entry(258, kShort, 8);
        entry(259, kShort, 32773); // PackBits
        entry(262, kShort, 1);     // black is zero
        entry(273, kLong, stripAt);
        entry(277, kShort, 1);
        entry(278, kLong, quint32(size.height()));
        entry(279, kLong, stripBytes);
        previousNext = tiff.size();
        appendLittleEndian(tiff, 0, 4);
        Q_ASSERT(tiff.size() - ifdAt == kIfdBytes);
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(tiff) == tiff.size();
}

QByteArray ZGPngHeaderBytes(QSize claimed)
{
    QByteArray header;
    appendBigEndian(header, quint32(claimed.width()));
    appendBigEndian(header, quint32(claimed.height()));
    header.append("\x08\x02\x00\x00\x00", 5); // 8-bit RGB, no interlace
    // Writes the PNG signature and then an IHDR carrying the claimed size, with no matching pixel
    // data; the CRCs are valid, so a reader accepts the header.
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    // A zlib stream of nothing: the reader learns the size before it inflates.
    appendChunk(png, "IDAT", QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8));
    appendChunk(png, "IEND", {});
    return png;
}

bool ZGWritePngHeader(const QString &path, QSize claimed)
{
    const QByteArray png = ZGPngHeaderBytes(claimed);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(png) == png.size();
}

QImage ZGStickerLikeImage(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area(QPointF(0, 0), QSizeF(size));
    QRadialGradient glow(area.center(), area.width() / 2);
    glow.setColorAt(0, QColor(255, 230, 80));
    glow.setColorAt(1, QColor(240, 120, 30));
    p.setBrush(glow);
    // The pen is a 24th of the width but at least 1; the ellipse is inset by a 12th on each side.
    p.setPen(QPen(QColor(60, 30, 10), std::max(1.0, area.width() / 24)));
    p.drawEllipse(area.adjusted(area.width() / 12, area.height() / 12, -area.width() / 12, -area.height() / 12));
    // A blue band across the top third and a green triangle at the bottom make the
    // picture's orientation visible.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 90, 220));
    p.drawRoundedRect(QRectF(area.width() * 0.2, area.height() * 0.2, area.width() * 0.6, area.height() * 0.15), 6, 6);
    p.setBrush(QColor(30, 170, 70, 200));
    const QPolygonF triangle{QPointF(area.width() * 0.5, area.height() * 0.55),
                             QPointF(area.width() * 0.7, area.height() * 0.85),
                             QPointF(area.width() * 0.3, area.height() * 0.85)};
    p.drawPolygon(triangle);
    return image;
}
