/*
 * Renders a chain in one colour pass, or two for bloom. The picture is converted to a working
 * premultiplied format. The colour matrix and the second filter go into one ZGColorPass, as its
 * before transform or as a tone curve. Exposure is added as a curve, and colour controls then hue
 * become the after transform. For bloom, a first pass applies the matrix alone into target. That
 * result is blurred into the glow, and the main pass then runs over target in place. The result
 * goes back in the caller's format.
 */
#include "ZGFilterChain.h"

#include "ZGColorPass.h"
#include "ZGFilterMaths.h"
#include "ZGGaussianBlur.h"

#include <cmath>

bool ZGFilterChain::isEmpty() const
{
    return !colorFilter && !filter && adjustments.isNeutral();
}

QImage ZGFilterChain::render(const QImage &image, ZGRenderThreads threads) const
{
    if (image.isNull())
        return {};
    const QImage::Format native = image.format() == QImage::Format_RGBA8888_Premultiplied
        ? QImage::Format_RGBA8888_Premultiplied
        : QImage::Format_ARGB32_Premultiplied;
    // The passes read bytes in a fixed order with alpha last. Big-endian ARGB32 puts
    // alpha first, so it is worked on as RGBA8888 there.
    const QImage::Format working = QSysInfo::ByteOrder == QSysInfo::LittleEndian
        ? native
        : QImage::Format_RGBA8888_Premultiplied;
    const QImage source = image.convertToFormat(working);
    if (source.isNull())
        return {};
    // An empty chain still returns a converted copy, so the caller always gets the format the
    // header promises.
    if (isEmpty())
        return source.convertToFormat(native);
    QImage target(source.size(), working);
    if (target.isNull())
        return {};

    ZGColorPass pass;
    const ZGColorMatrix matrix = colorFilter.value_or(ZGColorMatrix());
    if (filter && filter->kind() == ZGFilterKind::Bloom) {
        // The glow is blurred from the matrix's result, so the matrix runs alone first.
        ZGColorPass first;
        first.setBefore(matrix);
        first.run(source, target, threads);
        // A radius or intensity that is not finite becomes 0. ZGGaussianBlur returns the picture
        // unblurred for any deviation below 0.5.
        const float sigma = filter->value("inputRadius");
        const float intensity = filter->value("inputIntensity");
        pass.setGlow(ZGGaussianBlur(target, std::isfinite(sigma) ? sigma : 0.f, threads),
                     std::isfinite(intensity) ? intensity : 0.f);
    } else if (filter && ZGFilterMaths::isCurve(*filter)) {
        pass.setBefore(matrix);
        pass.addCurve(ZGFilterMaths::curve(*filter));
    } else {
        // For a filter whose kind has no transform, ZGFilterMaths::matrix gives the identity, so
        // this is just the colour matrix.
        pass.setBefore(filter ? matrix.then(ZGFilterMaths::matrix(*filter)) : matrix);
    }
    pass.addCurve(ZGFilterMaths::curve(adjustments.exposureFilter));
    pass.setAfter(ZGFilterMaths::matrix(adjustments.colorControls).then(ZGFilterMaths::matrix(adjustments.hueFilter)));
    // The bloom main pass has no before transform, so it must read target, which holds the
    // matrix's result. Reading source would drop the matrix. The pass may read and write the same
    // picture.
    pass.run(filter && filter->kind() == ZGFilterKind::Bloom ? target : source, target, threads);
    return target.convertToFormat(native);
}
