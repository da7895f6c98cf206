#pragma once

#include "ZGAdjustmentFilters.h"
#include "ZGColorMatrix.h"
#include "ZGImageFilter.h"
#include "ZGParallelBands.h"

#include <QImage>
#include <optional>

// Everything one render needs, as a plain value: the effect's colour matrix and
// second filter, and the adjustments as they were when the render began. The
// preview and the GIF writer each render from their own chain, so they can run
// at the same time.
//
// The order is fixed: colour matrix, second filter, exposure, colour controls,
// hue. Colours are unpremultiplied and worked on in 0...1; a value is clamped to
// 0...1 where a tone filter (exposure, gamma, posterize) reads it and at the end.
struct ZGFilterChain
{
    std::optional<ZGColorMatrix> colorFilter;
    std::optional<ZGImageFilter> filter;
    ZGAdjustmentFilters adjustments;

    // No matrix, no second filter and neutral adjustments: the chain changes nothing.
    [[nodiscard]] bool isEmpty() const;

    // The picture run through the chain: a new picture of the same size, in the
    // source's format when that is ARGB32_Premultiplied or RGBA8888_Premultiplied,
    // else in ARGB32_Premultiplied. Null for a null picture or when memory runs out.
    [[nodiscard]] QImage render(const QImage &image, ZGRenderThreads threads = ZGRenderThreads::All) const;
};
