#include "ZGGifSizeFit.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The share of the scale spent on the lossy level and colours (plain path). On photos,
// beyond lossy 40 fewer colours cost less quality than more loss for the same bytes
// (128 colours at 40: 10 % smaller for 0.2 dB, where a higher level loses 0.7 dB), so
// the colours fall between two rises of the level.
constexpr double lossyPart = 0.35;
constexpr int middleLossy = 40;
constexpr int highestLossy = 80;
constexpr int fewestColours = 64;
// Shares of the lossy part: the first rise, then the fall of the colours.
constexpr double firstRise = 0.5;
constexpr double colourFall = 0.15;
// The share spent shrinking the frames, down to smallestScale.
constexpr double scalePart = 0.5;
constexpr double smallestScale = 0.2;
// What the search aims at: just under the limit, since estimates err; the last of the
// typical encodes aims lower while nothing written fits yet.
constexpr double aim = 0.975;
constexpr double safeAim = 0.96;
constexpr double lowestAccepted = 0.95;
constexpr int typicalFullEncodes = 3;
constexpr int maxFullEncodes = 6;
// On large photo-like frames a sample of short runs understates what a lossy level
// costs the whole, by about 0.5 to 1 % per level (on small frames not at all): the
// first guess allows for some of it, and whole encodes measure the rest.
constexpr double sampleLossyBias = 0.006;
// Points of the scale closer than this give the same variant or nearly.
constexpr double finestStep = 0.002;
// Eight short runs: a clip whose motion comes and goes (a camera panning and then
// holding) is met in about the share it has of the whole.
constexpr int sampleRuns = 8;
constexpr int sampleRunLength = 3;

} // namespace

QList<int> ZGGifSamplePositions(int count)
{
    QList<int> positions;
    if (count <= sampleRuns * sampleRunLength) {
        for (int i = 0; i < count; ++i)
            positions.append(i);
        return positions;
    }
    for (int run = 0; run < sampleRuns; ++run) {
        const int start = int(double(run) * (count - sampleRunLength) / (sampleRuns - 1));
        for (int i = 0; i < sampleRunLength; ++i) {
            if (positions.isEmpty() || positions.last() < start + i)
                positions.append(start + i);
        }
    }
    return positions;
}

namespace {

// The bytes each frame of a GIF takes (its extensions, descriptor, colour table and
// data); the rest of the file goes to rest. Empty when the file is not a GIF as our
// encoders write them.
QList<qint64> frameByteSizes(const QByteArray &gif, qint64 &rest)
{
    QList<qint64> frames;
    qsizetype at = 13;
    if (gif.size() < at || !gif.startsWith("GIF"))
        return {};
    const auto byteAt = [&gif](qsizetype i) { return i < gif.size() ? int(uchar(gif[i])) : -1; };
    if (byteAt(10) & 0x80)
        at += 3 * (qsizetype(2) << (byteAt(10) & 7));
    const auto skipBlocks = [&](qsizetype i) {
        while (i < gif.size() && byteAt(i) > 0)
            i += byteAt(i) + 1;
        return i + 1;
    };
    qsizetype frameStart = at, inFrames = 0;
    while (at < gif.size()) {
        const int kind = byteAt(at);
        if (kind == 0x21) {
            at = skipBlocks(at + 2);
        } else if (kind == 0x2c) {
            const int flags = byteAt(at + 9);
            at += 10;
            if (flags & 0x80)
                at += 3 * (qsizetype(2) << (flags & 7));
            at = skipBlocks(at + 1);
            frames.append(at - frameStart);
            inFrames += at - frameStart;
            frameStart = at;
        } else if (kind == 0x3b) {
            break;
        } else {
            return {};
        }
    }
    if (at > gif.size())
        return {};
    rest = gif.size() - inFrames;
    return frames;
}

int steppedCount(int frameCount, int step)
{
    return (frameCount + step - 1) / step;
}

} // namespace

double ZGGifEstimateFromSample(const QString &samplePath, const QList<int> &sample, int count)
{
    QFile file(samplePath);
    if (sample.isEmpty() || !file.open(QIODevice::ReadOnly))
        return -1;
    qint64 rest = 0;
    const QList<qint64> frames = frameByteSizes(file.readAll(), rest);
    if (frames.isEmpty())
        return -1;
    // Frames that follow their neighbour in the sample stand for all the frames after
    // the first. Those of the first run are left out where others exist: after a
    // cold start, frames redraw more while the quantiser's errors settle.
    double following = 0, firstRunFollowing = 0;
    int followers = 0, firstRunFollowers = 0, run = 0;
    for (qsizetype i = 1; i < frames.size() && i < sample.size(); ++i) {
        if (sample[i] != sample[i - 1] + 1) {
            ++run;
            continue;
        }
        (run == 0 ? firstRunFollowing : following) += double(frames[i]);
        ++(run == 0 ? firstRunFollowers : followers);
    }
    if (followers == 0) {
        following = firstRunFollowing;
        followers = firstRunFollowers;
    }

    // A sample without neighbours (or with frames left out) stands for the whole evenly.
    if (followers == 0 || frames.size() != sample.size()) {
        double all = 0;
        for (const qint64 bytes : frames)
            all += double(bytes);
        return double(rest) + all * count / double(frames.size());
    }
    return double(rest) + double(frames.first()) + following / followers * (count - 1);
}

ZGGifVariant ZGGifVariantAt(double t, bool lossyApplies)
{
    t = std::clamp(t, 0.0, 1.0);
    ZGGifVariant v;
    double rest = t;
    if (lossyApplies) {
        const double u = std::min(t, lossyPart) / lossyPart;
        if (u <= firstRise) {
            v.lossy = int(std::lround(u / firstRise * middleLossy));
        } else if (u <= firstRise + colourFall) {
            // Colours fall geometrically, as the bits a pixel takes fall evenly.
            v.lossy = middleLossy;
            const double fall = (u - firstRise) / colourFall;
            v.colours = int(std::lround(256.0 * std::pow(double(fewestColours) / 256.0, fall)));
        } else {
            v.colours = fewestColours;
            const double rise = (u - firstRise - colourFall) / (1.0 - firstRise - colourFall);
            v.lossy = int(std::lround(middleLossy + rise * (highestLossy - middleLossy)));
        }
        rest = std::max(0.0, t - lossyPart);
    } else {
        // Without a lossy level the scale starts with the frame size.
        rest = t * (1.0 - lossyPart);
    }
    const double scaleT = std::min(rest, scalePart) / scalePart;
    // The area, which the size follows most closely, falls evenly along the scale.
    v.scale = std::sqrt(1.0 - scaleT * (1.0 - smallestScale * smallestScale));
    const double stepT = (rest - scalePart) / (1.0 - lossyPart - scalePart);
    if (stepT > 0)
        v.frameStep = 2 + int(std::floor(std::min(stepT, 1.0) * 2.999));
    return v;
}

namespace {

// A variant's place in the search: its estimate and, once written whole, its size.
struct ZGFitPoint
{
    double t = 0;
    double estimate = -1;
    qint64 bytes = -1;
    QString file;
};

} // namespace

ZGGifFitResult ZGFitGifToSize(const ZGGifVariantEncoder &encode, int frameCount, bool lossyApplies, qint64 maxBytes,
                              const QString &path, const ZGGifProgress &progress)
{
    ZGGifFitResult fit;
    QTemporaryDir scratch(QFileInfo(path).absolutePath() + QStringLiteral("/.fit-XXXXXX"));
    if (!scratch.isValid() || frameCount < 1 || maxBytes < 1) {
        fit.result = ZGGifResult::failed(frameCount < 1 ? QStringLiteral("the project has no frames")
                                                        : QStringLiteral("cannot search for a size next to %1").arg(path));
        return fit;
    }
    // Progress: estimates and whole encodes share the bar, a whole encode weighing most.
    double done = 0;
    const auto stepProgress = [&](double weight) {
        return [&, weight](ZGGifStage stage, double f) {
            if (!progress)
                return true;
            if (stage != ZGGifStage::Frames)
                f = 1.0;
            return progress(ZGGifStage::Frames, std::min(0.99, (done + weight * f) / 4.0));
        };
    };

    bool cancelled = false;
    // Every variant met so far, estimated and perhaps written whole; points of the
    // scale that give the same variant share one entry.
    QList<ZGFitPoint> points;
    const auto find = [&](double t) -> ZGFitPoint * {
        const ZGGifVariant v = ZGGifVariantAt(t, lossyApplies);
        for (ZGFitPoint &p : points) {
            if (ZGGifVariantAt(p.t, lossyApplies) == v)
                return &p;
        }
        return nullptr;
    };
    const auto pointOf = [&](double t) -> ZGFitPoint & {
        if (ZGFitPoint *p = find(t))
            return *p;
        points.append({t, -1, -1, {}});
        return points.last();
    };
    int sampleFile = 0;
    const auto estimate = [&](double t) -> double {
        ZGFitPoint &point = pointOf(t);
        if (point.estimate > 0 || cancelled)
            return cancelled ? -1 : point.estimate;
        const ZGGifVariant v = ZGGifVariantAt(t, lossyApplies);
        const int count = steppedCount(frameCount, v.frameStep);
        const QList<int> sample = ZGGifSamplePositions(count);
        const QString samplePath = scratch.filePath(QStringLiteral("sample%1.gif").arg(sampleFile++));
        const ZGGifResult r = encode(v, sample, samplePath, stepProgress(0.1));
        done += 0.1;
        if (r.status == ZGGifResult::Cancelled)
            cancelled = true;
        if (!r.ok())
            return -1;
        // A sample holding every frame is the whole: nothing to allow for.
        const double bias = sample.size() < count ? 1.0 + sampleLossyBias * v.lossy : 1.0;
        point.estimate = ZGGifEstimateFromSample(samplePath, sample, count) * bias;
        QFile::remove(samplePath);
        return point.estimate;
    };
    // The size expected at t: its estimate, corrected by how far off the estimates of
    // the nearest whole encodes on either side were (log-linear between them, the
    // nearest one's beyond them). At a point written whole this is its size.
    const auto expected = [&](double t) -> double {
        const double e = estimate(t);
        if (e <= 0)
            return -1;
        const ZGFitPoint *below = nullptr, *above = nullptr;
        for (const ZGFitPoint &p : points) {
            if (p.bytes <= 0 || p.estimate <= 0)
                continue;
            if (p.t <= t && (!below || p.t > below->t))
                below = &p;
            if (p.t >= t && (!above || p.t < above->t))
                above = &p;
        }
        const auto logCorrection = [](const ZGFitPoint *p) { return std::log(double(p->bytes) / p->estimate); };
        double c = 0;
        if (below && above && above->t > below->t)
            c = logCorrection(below)
                + (t - below->t) / (above->t - below->t) * (logCorrection(above) - logCorrection(below));
        else if (below || above)
            c = logCorrection(below ? below : above);
        return e * std::exp(c);
    };
    // The point in [lo, hi] whose expected size is wanted: regula falsi on the log of
    // the size, each new point kept well inside the interval, which only ever narrows
    // to where the expected sizes change sides, whatever their order elsewhere.
    const auto pointFor = [&](double wanted, double lo, double hi) -> double {
        double sizeLo = expected(lo), sizeHi = expected(hi);
        if (sizeLo <= 0 || sizeLo <= wanted)
            return lo;
        if (sizeHi <= 0 || sizeHi > wanted)
            return hi;
        const auto between = [&] {
            const double a = std::log(sizeLo / wanted), b = std::log(sizeHi / wanted);
            return lo + a / (a - b) * (hi - lo);
        };
        for (int i = 0; i < 5 && !cancelled && hi - lo > finestStep; ++i) {
            const double t = std::clamp(between(), lo + 0.1 * (hi - lo), hi - 0.1 * (hi - lo));
            const double size = expected(t);
            if (size <= 0)
                break;
            if (std::abs(size / wanted - 1.0) < 0.005)
                return t;
            (size > wanted ? lo : hi) = t;
            (size > wanted ? sizeLo : sizeHi) = size;
        }
        return between();
    };
    const auto written = [&](double t) {
        const ZGFitPoint *p = find(t);
        return p && p->bytes >= 0;
    };
    const auto encodeWhole = [&](double t) -> bool {
        // Its estimate tells how far off the estimates around it are.
        estimate(t);
        const QString file = scratch.filePath(QStringLiteral("whole%1.gif").arg(fit.fullEncodes));
        const ZGGifResult r = encode(ZGGifVariantAt(t, lossyApplies), {}, file, stepProgress(1.0));
        done += 1.0;
        ++fit.fullEncodes;
        if (!r.ok()) {
            fit.result = r;
            cancelled = r.status == ZGGifResult::Cancelled;
            return false;
        }
        ZGFitPoint &point = pointOf(t);
        point.t = t;
        point.bytes = QFileInfo(file).size();
        point.file = file;
        return true;
    };

    // The project as it is may fit already.
    double t = expected(0) <= aim * double(maxBytes) ? 0.0 : pointFor(aim * double(maxBytes), 0, 1);
    while (!cancelled && fit.fullEncodes < maxFullEncodes) {
        if (!encodeWhole(t))
            break;
        const qint64 bytes = pointOf(t).bytes;
        const bool fits = bytes <= maxBytes;
        // A fitting file is good enough once close to the limit, or once the typical
        // number of encodes is spent.
        if (fits && (bytes >= lowestAccepted * maxBytes || t <= 0 || fit.fullEncodes >= typicalFullEncodes))
            break;
        if (!fits && t >= 1)
            break;
        // Between the nearest whole encodes on either side of the limit.
        double lo = 0, hi = 1;
        bool anyFits = false;
        for (const ZGFitPoint &p : points) {
            if (p.bytes > maxBytes)
                lo = std::max(lo, p.t);
        }
        for (const ZGFitPoint &p : points) {
            if (p.bytes >= 0 && p.bytes <= maxBytes) {
                anyFits = true;
                if (p.t > lo)
                    hi = std::min(hi, p.t);
            }
        }
        const bool lastTypical = fit.fullEncodes == typicalFullEncodes - 1;
        const double wanted = (lastTypical && !anyFits ? safeAim : aim) * double(maxBytes);
        double next = pointFor(wanted, lo, hi);
        // A variant written already teaches nothing: its neighbour, smaller where it was
        // too big and better-looking where it fitted.
        if (const ZGFitPoint *p = find(next); p && p->bytes >= 0) {
            const double away = p->bytes > maxBytes ? finestStep : -finestStep;
            while (written(next) && next + away > lo && next + away < hi)
                next += away;
            if (written(next))
                break;
        }
        t = next;
    }

    if (cancelled) {
        fit.result = ZGGifResult::cancelled();
        return fit;
    }
    // The best-looking encode that fits: the lowest point of the scale.
    const ZGFitPoint *best = nullptr;
    for (const ZGFitPoint &p : points) {
        if (p.bytes >= 0 && p.bytes <= maxBytes && (!best || p.t < best->t))
            best = &p;
    }
    if (!best) {
        if (fit.result.status != ZGGifResult::Failed || fit.result.error.isEmpty()) {
            fit.tooBig = fit.fullEncodes > 0;
            for (const ZGFitPoint &p : points) {
                if (p.bytes > 0)
                    fit.smallestBytes = fit.smallestBytes > 0 ? std::min(fit.smallestBytes, p.bytes) : p.bytes;
            }
            fit.result = ZGGifResult::failed(
                QStringLiteral("even the smallest settings give a GIF larger than %1 bytes").arg(maxBytes));
        }
        return fit;
    }
    // Into place in one step, replacing what was there.
    if (std::rename(QFile::encodeName(best->file).constData(), QFile::encodeName(path).constData()) != 0) {
        fit.result = ZGGifResult::failed(QStringLiteral("cannot write %1").arg(path));
        return fit;
    }
    fit.variant = ZGGifVariantAt(best->t, lossyApplies);
    fit.bytes = best->bytes;
    fit.result = ZGGifResult::written();
    if (progress)
        progress(ZGGifStage::Writing, 1.0);
    return fit;
}
