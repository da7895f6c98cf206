#pragma once

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QLinearGradient>

// A picture of one colour (unpremultiplied r, g, b, a in 0..255).
inline QImage solidImage(int r, int g, int b, int a = 255, QImage::Format format = QImage::Format_ARGB32_Premultiplied,
                         QSize size = QSize(4, 3))
{
    QImage image(size, format);
    image.fill(QColor(r, g, b, a));
    return image;
}

// A scene with every hue, dark to light, and a band of translucent pixels.
inline QImage sceneImage(QSize size, QImage::Format format = QImage::Format_ARGB32_Premultiplied)
{
    QImage image(size, format);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QLinearGradient hues(0, 0, size.width(), 0);
    for (int i = 0; i <= 6; ++i)
        hues.setColorAt(i / 6.0, QColor::fromHsv((i * 60) % 360, 255, 255));
    painter.fillRect(image.rect(), hues);
    QLinearGradient shade(0, 0, 0, size.height());
    shade.setColorAt(0, QColor(255, 255, 255, 160));
    shade.setColorAt(0.5, QColor(128, 128, 128, 0));
    shade.setColorAt(1, QColor(0, 0, 0, 200));
    painter.fillRect(image.rect(), shade);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRect(0, size.height() / 3, size.width(), 4), QColor(200, 60, 30, 90));
    painter.fillRect(QRect(0, size.height() / 2, size.width() / 2, 3), Qt::transparent);
    return image;
}

// The 20 numbers of an effect matrix: identity, with the given entries replaced.
inline QList<float> effectMatrix(std::initializer_list<std::pair<int, float>> changes = {})
{
    QList<float> m(20, 0.f);
    m[0] = m[6] = m[12] = m[18] = 1.f;
    for (const auto &[index, value] : changes)
        m[index] = value;
    return m;
}

// Writes text to folder/name, making subfolders.
inline QString writeFile(const QString &folder, const QString &name, const QByteArray &text)
{
    const QString path = folder + QLatin1Char('/') + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    return path;
}

// An effect description: the plist around the dictionary's inner XML.
inline QByteArray plist(const QByteArray &dictBody)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict>"
        + dictBody + "</dict></plist>\n";
}

inline QByteArray matrixXml(const QList<float> &m)
{
    QByteArray xml = "<key>colorMarix</key><array>";
    for (float v : m)
        xml += "<real>" + QByteArray::number(v) + "</real>";
    return xml + "</array>";
}
