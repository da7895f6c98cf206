#pragma once

#include "Overlays/ZGTextEditingView.h"

#include <QImage>
#include <QSizeF>
#include <memory>
#include <QString>

class ZGText;

// Stands in for the application's editing view.
class FakeEditingView : public ZGTextEditingView
{
public:
    int endings = 0;

    void endEditing() override { ++endings; }
};

// The text overlay of the rendering checks: rotated, thickly outlined, with a shadow.
std::unique_ptr<ZGText> makeShowcaseText();

// A y-down canvas of size with a plain backdrop and the text drawn in canvas space,
// or through the preview at scale into a surface of size * scale.
QImage renderCanvas(ZGText &text, QSize size);
QImage renderPreview(ZGText &text, QSize size, qreal scale);

// Share of pixels whose channels differ by more than tolerance, and the largest
// difference; images of different sizes differ everywhere.
struct ImageDifference
{
    double overTolerance = 1.0;
    int largest = 255;
};
ImageDifference compareImages(const QImage &a, const QImage &b, int tolerance);
