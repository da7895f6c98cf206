#pragma once

#include "ZGColorMatrix.h"
#include "ZGParallelBands.h"

#include <QImage>
#include <functional>
#include <vector>

// One pass over the pixels of an 8-bit premultiplied picture that runs a run of
// per-pixel filters fused into one: an optional glow is added, the colour is
// unpremultiplied, the "before" transform runs, the result is clamped to 0...1 and
// run through the tone curve, then the "after" transform, and the colour is
// clamped and premultiplied again. Alpha is kept.
class ZGColorPass
{
public:
    // A tone curve applied to each of red, green and blue alike; it reads values
    // clamped to 0...1.
    using Curve = std::function<float(float)>;

    void setBefore(const ZGColorMatrix &matrix) { m_before = matrix; }
    // Curves run in the order added; an empty curve is skipped.
    void addCurve(const Curve &curve)
    {
        if (curve)
            m_curves.push_back(curve);
    }
    void setAfter(const ZGColorMatrix &matrix) { m_after = matrix; }
    // glow (same size and format as the source) is added to the premultiplied
    // colour, weighted by intensity, before anything else.
    void setGlow(const QImage &glow, float intensity);

    // Runs the pass from source into target (both ARGB32_Premultiplied or both
    // RGBA8888_Premultiplied, same size; they may be the same picture).
    void run(const QImage &source, QImage &target, ZGRenderThreads threads) const;

private:
    ZGColorMatrix m_before;
    std::vector<Curve> m_curves;
    ZGColorMatrix m_after;
    QImage m_glow;
    float m_glowIntensity = 0.f;
};
