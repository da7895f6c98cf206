#pragma once

#include "ZGFilterChain.h"
#include "ZGSharedAdjustments.h"

#include <QImage>
#include <QList>
#include <memory>
#include <optional>

// The composite filter of one effect: its colour matrix and second filter,
// followed by the adjustments of the filter manager that made it, read when the
// composite runs. A copyable value: whoever draws through it keeps its own copy
// (with its own input picture), so the preview and the GIF writer never share one.
class CITwoFilter
{
public:
    // A composite without matrix or second filter, following the given adjustments.
    explicit CITwoFilter(std::shared_ptr<const ZGSharedAdjustments> adjustments);

    // A composite with the matrix (see setMatrix) and then the second filter.
    static CITwoFilter twoFilterWithFilter(const std::optional<ZGImageFilter> &filter, const QList<float> &colorMatrix,
                                           std::shared_ptr<const ZGSharedAdjustments> adjustments);

    // The effect file's 20 matrix numbers (ZGColorMatrix::fromEffectMatrix). No list,
    // or one with fewer than 20 numbers, leaves the composite as it is.
    void setMatrix(const QList<float> &colorMatrix);

    [[nodiscard]] const std::optional<ZGColorMatrix> &colorFilter() const { return m_colorFilter; }
    void setColorFilter(const std::optional<ZGColorMatrix> &matrix) { m_colorFilter = matrix; }
    [[nodiscard]] const std::optional<ZGImageFilter> &filter() const { return m_filter; }
    void setFilter(const std::optional<ZGImageFilter> &filter) { m_filter = filter; }
    [[nodiscard]] const QImage &inputImage() const { return m_inputImage; }
    void setInputImage(const QImage &image) { m_inputImage = image; }

    // No matrix, no second filter, and the adjustments at their neutral values now.
    [[nodiscard]] bool isEmpty() const;

    // This composite with the adjustments as they are now, for one render.
    [[nodiscard]] ZGFilterChain snapshot() const;
    // A copy that keeps the adjustments as they are now, whatever the manager does
    // later: for work that outlasts the moment it was asked for (writing a GIF).
    [[nodiscard]] CITwoFilter frozen() const;

    // The input picture through matrix, second filter, exposure, colour controls
    // and hue (ZGFilterChain::render); null without an input picture.
    [[nodiscard]] QImage outputImage(ZGRenderThreads threads = ZGRenderThreads::All) const;

private:
    std::optional<ZGColorMatrix> m_colorFilter;
    std::optional<ZGImageFilter> m_filter;
    QImage m_inputImage;
    std::shared_ptr<const ZGSharedAdjustments> m_adjustments;
};
