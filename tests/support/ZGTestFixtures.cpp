#include "ZGTestFixtures.h"

#include <QFile>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <gif_lib.h>
#include <vector>

bool ZGWriteTestGif(const QString &path, const QList<QColor> &colours, QSize size)
{
    if (colours.size() > 16)
        return false;
    int error = 0;
    GifFileType *gif = EGifOpenFileName(QFile::encodeName(path).constData(), false, &error);
    if (!gif)
        return false;
    ColorMapObject *map = GifMakeMapObject(16, nullptr);
    for (int i = 0; i < colours.size(); ++i)
        map->Colors[i] = GifColorType{GifByteType(colours[i].red()), GifByteType(colours[i].green()),
                                      GifByteType(colours[i].blue())};
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, size.width(), size.height(), 4, 0, map) == GIF_OK;
    std::vector<GifPixelType> line(size.width());
    for (int i = 0; ok && i < colours.size(); ++i) {
        std::fill(line.begin(), line.end(), GifPixelType(i));
        ok = EGifPutImageDesc(gif, 0, 0, size.width(), size.height(), false, nullptr) == GIF_OK;
        for (int y = 0; ok && y < size.height(); ++y)
            ok = EGifPutLine(gif, line.data(), size.width()) == GIF_OK;
    }
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    GifFreeMapObject(map);
    return ok;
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
    return image.save(path);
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
