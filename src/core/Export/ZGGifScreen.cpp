/*
 * Keeps the straight RGBA a GIF viewer shows between frames and cuts each frame down to what it
 * changes. changeFor clears the frame's pixels the screen already shows within tolerance and boxes
 * the rest; show then paints the written indexed frame back, so the two go in frame order to keep
 * the screen true. changeWeights and the motion helpers judge against the previous frame before
 * the screen is known, marking pixels with two weights that later helpers count.
 */
#include "ZGGifScreen.h"

#include "ZGColourDistance.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

int distance2(const uchar *a, const uchar *b)
{
    return ZGColourDistance2(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// changeWeights writes only these two values and the helpers below count them by exact value, so a
// pixel weighs either mayStay or drawn and nothing between.
constexpr char mayStayWeight = 8;
constexpr char drawnWeight = char(255);

// Copies rect out of a buffer whose rows are stride pixels of pixelSize bytes, row by row; rect
// must lie inside it.
QByteArray cropBytes(const QByteArray &bytes, int stride, int pixelSize, const QRect &rect)
{
    QByteArray out(qsizetype(rect.width()) * rect.height() * pixelSize, Qt::Uninitialized);
    for (int y = 0; y < rect.height(); ++y)
        std::memcpy(out.data() + qsizetype(y) * rect.width() * pixelSize,
                    bytes.constData() + (qsizetype(rect.top() + y) * stride + rect.left()) * pixelSize,
                    size_t(rect.width()) * pixelSize);
    return out;
}

} // namespace

ZGGifScreen::ZGGifScreen(QSize size)
    : m_size(size)
    , m_pixels(qsizetype(size.width()) * size.height() * 4, 0)
{
}

double ZGGifScreen::tolerance(int lossy)
{
    // Lossy 0 gives 4, 50 gives 14, and 100 or more gives 24.
    return 4 + std::clamp(lossy, 0, 100) / 5.0;
}

ZGFrameChange ZGGifScreen::changeFor(const QByteArray &rgba, double tolerance, bool wholeScreen,
                                     const QByteArray &pinned) const
{
    const int w = m_size.width(), h = m_size.height();
    QByteArray marked = rgba;
    auto *frame = reinterpret_cast<uchar *>(marked.data());
    const auto *shown = reinterpret_cast<const uchar *>(m_pixels.constData());
    // Distances are compared squared: tolerance 14 gives a limit of 196.
    const int limit = int(std::lround(tolerance * tolerance));
    int left = w, top = h, right = -1, bottom = -1;
    bool anyShown = false;
    qsizetype unchanged = 0, changed = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uchar *p = frame + (qsizetype(y) * w + x) * 4;
            const uchar *s = shown + (qsizetype(y) * w + x) * 4;
            anyShown = anyShown || s[3] != 0;
            if (p[3] == 0)
                continue;
            // A pinned colour is left to the screen only where it shows it exactly.
            const int allowed = pinned.isEmpty() || !pinned[qsizetype(y) * w + x] ? limit : 0;
            if (s[3] != 0 && distance2(p, s) <= allowed) {
                std::memset(p, 0, 4);
                ++unchanged;
                continue;
            }
            ++changed;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    ZGFrameChange change;
    // Scattered see-through pixels break the runs LZW lives on: where few pixels of
    // the rectangle can stay, the frame is drawn whole there, as it is.
    if (unchanged < changed) {
        // Restoring the uncleared frame and dropping the background leaves the frame to be
        // quantised with nothing showing through.
        marked = rgba;
        anyShown = false;
    }
    // A frame where nothing could stay, such as one on a clear screen, is drawn as it is too.
    change.asItIs = unchanged < changed || unchanged == 0;
    // With no changed pixel the rectangle shrinks to the top-left pixel, keeping it non-empty; a
    // QRect built from two points includes both corners.
    if (wholeScreen)
        change.rect = QRect(0, 0, w, h);
    else if (right < 0)
        change.rect = QRect(0, 0, 1, 1);
    else
        change.rect = QRect(QPoint(left, top), QPoint(right, bottom));
    // A rectangle of the screen's size can only be the whole screen, so the buffers are used
    // uncut.
    change.rgba = change.rect.size() == m_size ? marked : cropBytes(marked, w, 4, change.rect);
    change.wanted = change.rect.size() == m_size ? rgba : cropBytes(rgba, w, 4, change.rect);
    if (!pinned.isEmpty())
        change.pinned = change.rect.size() == m_size ? pinned : cropBytes(pinned, w, 1, change.rect);
    if (anyShown)
        change.background = change.rect.size() == m_size ? m_pixels : cropBytes(m_pixels, w, 4, change.rect);
    return change;
}

QByteArray ZGGifScreen::changeWeights(const QByteArray &rgba, const QByteArray &previous, double tolerance)
{
    constexpr char drawn = drawnWeight, mayStay = mayStayWeight;
    // Every pixel starts as drawn, which is also the answer when previous does not match in size.
    QByteArray weights(rgba.size() / 4, drawn);
    if (previous.size() != rgba.size())
        return weights;
    const auto *frame = reinterpret_cast<const uchar *>(rgba.constData());
    const auto *shown = reinterpret_cast<const uchar *>(previous.constData());
    const int limit = int(std::lround(tolerance * tolerance));
    for (qsizetype i = 0; i < weights.size(); ++i) {
        const uchar *p = frame + i * 4, *s = shown + i * 4;
        // Only pixels opaque in both frames and within tolerance may stay; see-through ones keep
        // the drawn weight.
        if (p[3] != 0 && s[3] != 0 && distance2(p, s) <= limit)
            weights[i] = mayStay;
    }
    return weights;
}

void ZGGifScreen::show(const ZGIndexedFrame &frame, ZGGifDisposal disposal)
{
    const int w = m_size.width();
    auto *screen = reinterpret_cast<uchar *>(m_pixels.data());
    for (int y = 0; y < frame.height; ++y) {
        uchar *row = screen + (qsizetype(frame.top + y) * w + frame.left) * 4;
        for (int x = 0; x < frame.width; ++x, row += 4) {
            // A clearing frame blanks its whole rectangle, transparent pixels included.
            if (disposal == ZGGifDisposal::Clear) {
                std::memset(row, 0, 4);
                continue;
            }
            const int index = uchar(frame.indices[qsizetype(y) * frame.width + x]);
            // Transparent and out-of-range indices leave the screen pixel as it was.
            if (index == frame.transparentIndex || index >= frame.palette.size())
                continue;
            const QRgb color = frame.palette[index];
            row[0] = uchar(qRed(color));
            row[1] = uchar(qGreen(color));
            row[2] = uchar(qBlue(color));
            row[3] = 255;
        }
    }
}

void ZGCropToDrawnPixels(ZGIndexedFrame &frame)
{
    int left = frame.width, top = frame.height, right = -1, bottom = -1;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (uchar(frame.indices[qsizetype(y) * frame.width + x]) == frame.transparentIndex)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // An all-transparent frame keeps just its top-left pixel.
    if (right < 0) {
        left = top = right = bottom = 0;
    }
    // Nothing to cut when drawn pixels reach all four edges.
    if (left == 0 && top == 0 && right == frame.width - 1 && bottom == frame.height - 1)
        return;
    ZGCropIndexedFrame(frame, QRect(QPoint(left, top), QPoint(right, bottom)));
}

void ZGCropIndexedFrame(ZGIndexedFrame &frame, const QRect &kept)
{
    if (kept == QRect(0, 0, frame.width, frame.height))
        return;
    const int w = kept.width(), h = kept.height();
    const auto crop = [&](const QByteArray &bytes, int pixelSize) {
        // Buffers of another size, empty ones included, come back empty rather than cut.
        return bytes.size() == qsizetype(frame.width) * frame.height * pixelSize
                   ? cropBytes(bytes, frame.width, pixelSize, kept)
                   : QByteArray();
    };
    frame.indices = crop(frame.indices, 1);
    frame.wanted = crop(frame.wanted, 4);
    frame.beneath = crop(frame.beneath, 4);
    frame.pinned = crop(frame.pinned, 1);
    frame.left += kept.left();
    frame.top += kept.top();
    frame.width = w;
    frame.height = h;
}

bool ZGLikelyDrawnAsItIs(const QByteArray &weights)
{
    const auto mayStay = std::count(weights.cbegin(), weights.cend(), mayStayWeight);
    // Compares against the rest rather than the total: 3 mayStay of 10 gives 3 < 7, true.
    return mayStay < weights.size() - mayStay;
}

double ZGMovingShare(const QByteArray &rgba, const QByteArray &weights)
{
    if (weights.size() * 4 != rgba.size())
        return 0;
    qsizetype opaque = 0, moving = 0;
    for (qsizetype i = 0; i < weights.size(); ++i) {
        // Drawn pixels are those with non-zero alpha; only they count towards the share.
        if (rgba[i * 4 + 3] == 0)
            continue;
        ++opaque;
        moving += weights[i] == drawnWeight ? 1 : 0;
    }
    return opaque > 0 ? double(moving) / double(opaque) : 0.0;
}

int ZGLossyForMotion(int lossy, double moving)
{
    // Lossy 20 with moving 0.5 gives 20 × 2 = 40, with full motion 60; results above 100 are held
    // at 100.
    return std::clamp(int(std::lround(lossy * (1 + 2 * std::clamp(moving, 0.0, 1.0)))), 0, 100);
}
