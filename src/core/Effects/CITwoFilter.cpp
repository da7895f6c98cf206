/*
 * Holds an effect's colour matrix, second filter and input picture, and reads the shared
 * adjustments only when a chain is built. snapshot copies all of it into a ZGFilterChain, which
 * isEmpty and outputImage use. frozen swaps the shared adjustments for a private copy of their
 * current values.
 */
#include "CITwoFilter.h"

CITwoFilter::CITwoFilter(std::shared_ptr<const ZGSharedAdjustments> adjustments)
    : m_adjustments(std::move(adjustments))
{
}

CITwoFilter CITwoFilter::twoFilterWithFilter(const std::optional<ZGImageFilter> &filter,
                                             const QList<float> &colorMatrix,
                                             std::shared_ptr<const ZGSharedAdjustments> adjustments)
{
    CITwoFilter composite(std::move(adjustments));
    composite.setMatrix(colorMatrix);
    composite.setFilter(filter);
    return composite;
}

void CITwoFilter::setMatrix(const QList<float> &colorMatrix)
{
    // A list too short leaves any earlier matrix in place rather than clearing it.
    if (const std::optional<ZGColorMatrix> matrix = ZGColorMatrix::fromEffectMatrix(colorMatrix))
        m_colorFilter = matrix;
}

bool CITwoFilter::isEmpty() const
{
    return snapshot().isEmpty();
}

ZGFilterChain CITwoFilter::snapshot() const
{
    ZGFilterChain chain;
    chain.colorFilter = m_colorFilter;
    chain.filter = m_filter;
    if (m_adjustments)
        chain.adjustments = m_adjustments->values();
    return chain;
}

CITwoFilter CITwoFilter::frozen() const
{
    CITwoFilter copy = *this;
    auto adjustments = std::make_shared<ZGSharedAdjustments>();
    if (m_adjustments) {
        const ZGAdjustmentFilters values = m_adjustments->values();
        // Copying the values once keeps later changes to the manager's shared object out of this
        // copy.
        adjustments->update([&values](ZGAdjustmentFilters &filters) { filters = values; });
    }
    copy.m_adjustments = std::move(adjustments);
    return copy;
}

QImage CITwoFilter::outputImage(ZGRenderThreads threads) const
{
    return snapshot().render(m_inputImage, threads);
}
