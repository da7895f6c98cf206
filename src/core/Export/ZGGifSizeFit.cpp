#include "ZGGifSizeFit.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace {

// The share of the scale spent raising the lossy level (plain path).
constexpr double lossyPart = 0.35;
constexpr int highestLossy = 80;
// The share spent shrinking the frames, down to smallestScale.
constexpr double scalePart = 0.5;
constexpr double smallestScale = 0.2;
// What the search aims at: just under the limit, since estimates err.
constexpr double aim = 0.975;
constexpr double lowestAccepted = 0.95;
constexpr int typicalFullEncodes = 3;
constexpr int maxFullEncodes = 6;
constexpr int sampleRuns = 3;
constexpr int sampleRunLength = 4;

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
        v.lossy = int(std::lround(std::min(t, lossyPart) / lossyPart * highestLossy));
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
    std::map<double, double> estimates; // t -> estimated whole size
    int sampleFile = 0;
    const auto estimate = [&](double t) -> double {
        if (const auto it = estimates.find(t); it != estimates.end())
            return it->second;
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
        const double bytes = ZGGifEstimateFromSample(samplePath, sample, count);
        QFile::remove(samplePath);
        if (bytes < 0)
            return -1;
        estimates[t] = bytes;
        return bytes;
    };
    // The point of the scale whose corrected estimate meets the aim: bisection,
    // trusting no order beyond the interval it narrows.
    const auto pointFor = [&](double wanted, double lo, double hi) -> double {
        for (int i = 0; i < 6 && !cancelled && hi - lo > 0.01; ++i) {
            const double mid = (lo + hi) / 2;
            const double e = estimate(mid);
            if (e < 0)
                break;
            (e > wanted ? lo : hi) = mid;
        }
        return hi;
    };

    struct Encoded
    {
        double t;
        qint64 bytes;
        QString file;
    };
    QList<Encoded> encoded;
    const auto encodeWhole = [&](double t) -> std::optional<Encoded> {
        const QString file = scratch.filePath(QStringLiteral("whole%1.gif").arg(encoded.size()));
        const ZGGifResult r = encode(ZGGifVariantAt(t, lossyApplies), {}, file, stepProgress(1.0));
        done += 1.0;
        ++fit.fullEncodes;
        if (!r.ok()) {
            fit.result = r;
            cancelled = r.status == ZGGifResult::Cancelled;
            return std::nullopt;
        }
        encoded.append({t, QFileInfo(file).size(), file});
        return encoded.last();
    };

    double correction = 1.0;
    const double target = aim * double(maxBytes);
    // The project as it is may fit already.
    double t = 0;
    const double e0 = estimate(0);
    if (e0 > target) {
        t = pointFor(target, 0, 1);
    }
    while (!cancelled && fit.fullEncodes < maxFullEncodes) {
        const std::optional<Encoded> whole = encodeWhole(t);
        if (!whole)
            break;
        const bool fits = whole->bytes <= maxBytes;
        // A fitting file is good enough once close to the limit, or once the typical
        // number of encodes is spent.
        if (fits && (whole->bytes >= lowestAccepted * maxBytes || t <= 0 || fit.fullEncodes >= typicalFullEncodes))
            break;
        if (!fits && t >= 1)
            break;
        const double e = estimate(t);
        if (e > 0)
            correction = double(whole->bytes) / e;
        // Between the nearest whole encodes on either side, the next point follows the
        // corrected estimates; a point already tried moves by a small step instead.
        double lo = 0, hi = 1;
        for (const Encoded &x : encoded) {
            if (x.bytes > maxBytes)
                lo = std::max(lo, x.t);
            else
                hi = std::min(hi, x.t);
        }
        double next = pointFor(target / correction, lo, hi);
        const bool tried = std::any_of(encoded.cbegin(), encoded.cend(),
                                       [next](const Encoded &x) { return std::abs(x.t - next) < 0.005; });
        if (tried)
            next = fits ? std::max(lo, next - 0.02) : std::min(1.0, next + 0.02);
        if (fits && std::abs(next - t) < 0.005)
            break;
        t = next;
    }

    if (cancelled) {
        fit.result = ZGGifResult::cancelled();
        return fit;
    }
    // The best-looking encode that fits: the lowest point of the scale.
    const Encoded *best = nullptr;
    for (const Encoded &x : encoded) {
        if (x.bytes <= maxBytes && (!best || x.t < best->t))
            best = &x;
    }
    if (!best) {
        if (fit.result.status != ZGGifResult::Failed || fit.result.error.isEmpty()) {
            fit.tooBig = !encoded.isEmpty();
            for (const Encoded &x : encoded)
                fit.smallestBytes = fit.smallestBytes > 0 ? std::min(fit.smallestBytes, x.bytes) : x.bytes;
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
