/*
 * Draws a picture overlay, fetching the picture from the overlay cache by path at each drawing so
 * the overlay stores nothing decoded. Drawing saves the context, sets the shadow, rotates about
 * the frame's centre, sets alpha and draws the picture, then restores. The scaled variant applies
 * the preview scale before drawing and afterwards moves the tracker to the preview frame.
 */
#include "ZGImage.h"

#include "ZGOverlayGeometry.h"
#include "Model/ZGCacheManager.h"
#include "Utility/ZGBitmapContext.h"

#include <algorithm>
#include <cmath>

ZGImage::ZGImage(const QString &path) : m_imagePath(path)
{
}

void ZGImage::setImagePath(const QString &path)
{
    // An unchanged path sends no change notice.
    if (m_imagePath == path)
        return;
    m_imagePath = path;
    didChange();
}

QImage ZGImage::image() const
{
    return ZGCacheManager::cacheManager().imageWithPath(m_imagePath);
}

double ZGImage::aspectRatio() const
{
    const QImage picture = image();
    if (picture.isNull())
        return 1.0;
    // A picture with zero height is null in Qt and answered above, so this never divides by zero.
    return double(picture.width()) / double(picture.height());
}

bool ZGImage::placeOnCanvas(QSizeF canvasSize)
{
    const QImage picture = image();
    if (picture.isNull())
        return false;
    setFrame(ZGPlacePicture(QSizeF(picture.size()), canvasSize));
    return true;
}

float ZGImage::shadowReference() const
{
    // From the unscaled frame; the scaled drawing multiplies it by scale.width().
    return float(std::min(frame().width(), frame().height()));
}

void ZGImage::drawPicture(ZGBitmapContext &context, const QImage &picture) const
{
    rotateAbout(context, frame().center());
    const double opacity = drawingOpacity();
    context.setAlpha(opacity);
    // The fraction multiplies the global alpha: the picture shows at opacity squared.
    context.drawImage(frame(), picture, opacity);
}

void ZGImage::drawInContext(ZGBitmapContext &context)
{
    const QImage picture = image();
    // A frame with a non-finite side or position is skipped rather than drawn.
    if (picture.isNull() || !ZGIsFiniteRect(frame()))
        return;
    context.save();
    if (shadow())
        applyShadow(context, shadowReference(), shadow()->blur());
    drawPicture(context, picture);
    context.restore();
}

void ZGImage::drawInContext(ZGBitmapContext &context, QSizeF scale)
{
    const QImage picture = image();
    if (picture.isNull() || !ZGIsFiniteRect(frame()) || !std::isfinite(scale.width()) || !std::isfinite(scale.height()))
        return;
    context.save();
    // The distance follows the preview's scale; the blur does not.
    if (shadow())
        applyShadow(context, float(shadowReference() * scale.width()), shadow()->blur());
    // From here on canvas units map to preview units, so drawPicture can work in canvas units.
    context.scale(scale.width(), scale.height());
    drawPicture(context, picture);
    context.restore();
    // After drawing, the tracker follows the preview frame used for hit testing and tracker
    // drawing.
    tracker().setFrame(previewFrame());
}

void ZGImage::drawTrackerInContext(ZGBitmapContext &context)
{
    if (isSelected())
        drawRotatedTracker(context);
}
