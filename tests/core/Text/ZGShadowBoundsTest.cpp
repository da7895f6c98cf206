#include "Utility/ZGBitmapContext.h"

#include <gtest/gtest.h>

namespace {

// A turned, shadowed square drawn once with the whole surface as its shadow layer
// and once with the layer cut to the square's bounds.
QImage drawSquare(bool bounded, QPointF at)
{
    auto context = ZGBitmapContext::create(QSize(120, 90), ZGBitmapContext::Orientation::YDown);
    context->setShadow(QPointF(6, -6), 4, QColor(0, 0, 0, 160));
    context->translate(at.x(), at.y());
    context->rotate(0.4);
    const QRectF square(-15, -15, 30, 30);
    const auto paint = [&](QPainter &painter) { painter.fillRect(square, Qt::red); };
    if (bounded)
        context->drawWithShadow(square, paint);
    else
        context->drawWithShadow(paint);
    return context->snapshot();
}

TEST(ShadowBounds, LayerCutToTheBoundsCastsTheSameShadow)
{
    for (const QPointF at : {QPointF(60, 45), QPointF(2, 2), QPointF(118, 88), QPointF(-30, 45)})
        EXPECT_EQ(drawSquare(true, at), drawSquare(false, at)) << at.x() << "," << at.y();
}

} // namespace
