/*
 * Builds and renders the showcase text for the drawing tests and compares images. Each render
 * creates a y-down context, fills it with an opaque backdrop, lets a callback draw the text in
 * canvas space or through the preview at a scale, and snapshots it as ARGB32.
 */
#include "ZGTextTestSupport.h"

#include "Overlays/ZGText.h"
#include "Overlays/ZGTextLayout.h"
#include "Utility/ZGBitmapContext.h"

#include <QTextDocument>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

const QColor kBackdrop(60, 110, 160);

QImage render(ZGText &text, QSize size, const std::function<void(ZGBitmapContext &)> &draw)
{
    auto context = ZGBitmapContext::create(size, ZGBitmapContext::Orientation::YDown);
    // A failed context gives a null image, which compareImages scores as fully different when it
    // is the first argument.
    if (!context)
        return {};
    context->setFillColor(kBackdrop);
    context->fillRect(QRectF(QPointF(0, 0), QSizeF(size)));
    draw(*context);
    return context->snapshot().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

std::unique_ptr<ZGText> makeShowcaseText()
{
    auto text = std::make_unique<ZGText>(QStringLiteral("Loopsmith"), QSizeF(640, 480));
    QTextDocument &document = text->textStorage();
    // characterCount includes the final paragraph separator, so one less covers exactly the text.
    const ZGTextRange all{0, document.characterCount() - 1};
    ZGApplyTextFillColor(document, all, QColor(255, 214, 64));
    ZGApplyTextStrokeWidth(document, all, -6.0);
    text->setAngle(-20 * M_PI / 180);
    text->setShadowEnabled(true);
    return text;
}

QImage renderCanvas(ZGText &text, QSize size)
{
    return render(text, size, [&](ZGBitmapContext &context) { text.drawInContext(context); });
}

QImage renderPreview(ZGText &text, QSize size, qreal scale)
{
    // Each axis is rounded, e.g. 640 by 480 at 0.5 gives 320 by 240.
    const QSize scaled(qRound(size.width() * scale), qRound(size.height() * scale));
    return render(text, scaled, [&](ZGBitmapContext &context) { text.drawInContext(context, QSizeF(scale, scale)); });
}

ImageDifference compareImages(const QImage &a, const QImage &b, int tolerance)
{
    ImageDifference difference;
    // Different sizes or a null first image keep the defaults, share 1.0 and largest 255.
    if (a.size() != b.size() || a.isNull())
        return difference;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    qint64 over = 0;
    difference.largest = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const QRgb *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column) {
            // The largest of the four channel differences counts, e.g. (10, 3, 0, 0) gives 10,
            // past a tolerance of 8.
            const int d = std::max({std::abs(qRed(p[column]) - qRed(q[column])),
                                    std::abs(qGreen(p[column]) - qGreen(q[column])),
                                    std::abs(qBlue(p[column]) - qBlue(q[column])),
                                    std::abs(qAlpha(p[column]) - qAlpha(q[column]))});
            difference.largest = std::max(difference.largest, d);
            over += d > tolerance ? 1 : 0;
        }
    }
    // Share of all pixels, e.g. 307 of 307200 is 0.001.
    difference.overTolerance = double(over) / (double(x.width()) * x.height());
    return difference;
}
