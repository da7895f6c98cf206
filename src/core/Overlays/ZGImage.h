#pragma once

#include "ZGOverlay.h"

#include <QImage>
#include <QSizeF>
#include <QString>

// An overlay showing a picture file (a sticker or any picture the user picks). It
// keeps only the path: the picture comes from the overlay picture cache at each
// drawing, so the cache can drop it under memory pressure.
class ZGImage : public ZGOverlay
{
public:
    // The frame stays zero until placeOnCanvas or setFrame.
    explicit ZGImage(const QString &path);

    [[nodiscard]] ZGOverlayKind kind() const override { return ZGOverlayKind::Image; }

    [[nodiscard]] QString imagePath() const { return m_imagePath; }
    void setImagePath(const QString &path);
    // The cached picture; null when the file cannot be read.
    [[nodiscard]] QImage image() const;
    // Width / height of the picture; 1.0 when it cannot be read.
    [[nodiscard]] double aspectRatio() const;
    // Sizes and centres a new overlay on a canvas (see ZGPlacePicture); an unreadable
    // picture leaves the frame zero. Answers whether the picture could be read.
    bool placeOnCanvas(QSizeF canvasSize);

    using ZGOverlay::drawInContext;
    void drawInContext(ZGBitmapContext &context) override;
    void drawInContext(ZGBitmapContext &context, QSizeF scale) override;
    void drawTrackerInContext(ZGBitmapContext &context) override;

private:
    // The smaller side of frame: the shadow's distance is a percentage of it.
    [[nodiscard]] float shadowReference() const;
    // Steps 3 to 5 of drawing, in canvas units of the current space.
    void drawPicture(ZGBitmapContext &context, const QImage &picture) const;

    QString m_imagePath;
};
