#include "ZGLzwEncoder.h"

#include "ZGColourDistance.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <optional>
#include <vector>

namespace {

constexpr int maxCodes = 4096;
// The last code a table may hold before it is cleared (as giflib does, so that codes
// never need 13 bits).
constexpr int lastCode = 4095;

class BitPacker
{
public:
    explicit BitPacker(qsizetype reserve) { m_bytes.reserve(reserve); }

    void put(int code, int size)
    {
        m_bits |= quint32(code) << m_count;
        m_count += size;
        while (m_count >= 8) {
            m_bytes.append(char(m_bits & 0xff));
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    QByteArray finish()
    {
        if (m_count > 0)
            m_bytes.append(char(m_bits & 0xff));
        return std::move(m_bytes);
    }

private:
    QByteArray m_bytes;
    quint32 m_bits = 0;
    int m_count = 0;
};

// The string table as a tree: every code past the roots is its parent's string plus
// one pixel. Exact lookups go through a direct table whose stale entries are told
// apart by checking them against the child's own parent and pixel, so clearing the
// table is cheap; the lossy search walks a code's children through sibling links.
class StringTable
{
public:
    explicit StringTable(int rootCount)
        : m_roots(rootCount)
        , m_lookup(size_t(maxCodes) * 256, 0)
        , m_parent(maxCodes, -1)
        , m_pixel(maxCodes, 0)
        , m_firstChild(maxCodes, -1)
        , m_nextSibling(maxCodes, -1)
    {
        clear();
    }

    void clear()
    {
        std::fill(m_firstChild.begin(), m_firstChild.begin() + m_roots, -1);
        m_next = m_roots + 2;
    }
    [[nodiscard]] int next() const { return m_next; }
    [[nodiscard]] int pixelOf(int code) const { return m_pixel[size_t(code)]; }
    [[nodiscard]] int firstChild(int code) const { return m_firstChild[size_t(code)]; }
    [[nodiscard]] int nextSibling(int code) const { return m_nextSibling[size_t(code)]; }

    [[nodiscard]] int child(int code, int pixel) const
    {
        const int c = m_lookup[size_t(code) * 256 + size_t(pixel)];
        return c >= m_roots + 2 && c < m_next && m_parent[size_t(c)] == code && m_pixel[size_t(c)] == pixel ? c : -1;
    }
    void add(int code, int pixel)
    {
        const int c = m_next++;
        m_lookup[size_t(code) * 256 + size_t(pixel)] = quint16(c);
        m_parent[size_t(c)] = code;
        m_pixel[size_t(c)] = pixel;
        m_firstChild[size_t(c)] = -1;
        m_nextSibling[size_t(c)] = m_firstChild[size_t(code)];
        m_firstChild[size_t(code)] = c;
    }

private:
    int m_roots;
    int m_next = 0;
    std::vector<quint16> m_lookup;
    std::vector<int> m_parent;
    std::vector<int> m_pixel;
    std::vector<int> m_firstChild;
    std::vector<int> m_nextSibling;
};

int distance2(QRgb a, QRgb b)
{
    return ZGColourDistance2(qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b));
}

// Pairwise distances of the palette's entries: the lossy search asks for them often.
std::vector<int> distanceTable(const ZGLzwOptions &options, int rootCount)
{
    std::vector<int> table(size_t(rootCount) * rootCount, 0);
    for (int a = 0; a < rootCount; ++a) {
        for (int b = 0; b < rootCount; ++b) {
            const bool opaque = a != options.transparentIndex && b != options.transparentIndex;
            const bool known = a < options.palette.size() && b < options.palette.size();
            table[size_t(a) * rootCount + b] = a == b ? 0
                                               : opaque && known
                                                   ? distance2(options.palette[a], options.palette[b])
                                                   : std::numeric_limits<int>::max();
        }
    }
    return table;
}

// Of a colour from straight RGBA bytes.
int distance2(QRgb a, const uchar *b)
{
    return ZGColourDistance2(qRed(a) - b[0], qGreen(a) - b[1], qBlue(a) - b[2]);
}

// Measures substitutes pixel by pixel against the colours the pixels stand for.
class TruthMeasure
{
public:
    TruthMeasure(const ZGLzwOptions &options, int rootCount, qsizetype count)
        : m_wanted(reinterpret_cast<const uchar *>(options.wanted.constData()))
        , m_beneath(options.beneath.size() == count * 4 && options.transparentIndex >= 0
                        ? reinterpret_cast<const uchar *>(options.beneath.constData())
                        : nullptr)
        , m_transparent(options.transparentIndex)
        , m_palette(size_t(rootCount), 0)
        , m_known(size_t(rootCount), false)
    {
        for (int i = 0; i < rootCount && i < options.palette.size(); ++i) {
            m_palette[size_t(i)] = options.palette[i];
            m_known[size_t(i)] = i != m_transparent;
        }
    }

    // Whether the pixel stands for a colour at all (not for a see-through one).
    [[nodiscard]] bool opaque(qsizetype at) const { return m_wanted[at * 4 + 3] != 0; }
    // How far index would show the pixel at from its true colour; max when unknown.
    [[nodiscard]] int error(int index, qsizetype at) const
    {
        const uchar *truth = m_wanted + at * 4;
        if (m_known[size_t(index)])
            return distance2(m_palette[size_t(index)], truth);
        if (index == m_transparent && m_beneath && m_beneath[at * 4 + 3] != 0) {
            const uchar *shown = m_beneath + at * 4;
            return distance2(qRgb(shown[0], shown[1], shown[2]), truth);
        }
        return std::numeric_limits<int>::max();
    }

private:
    const uchar *m_wanted;
    const uchar *m_beneath;
    int m_transparent;
    std::vector<QRgb> m_palette;
    std::vector<bool> m_known;
};

} // namespace

int ZGLzwMinimumCodeSize(int colorCount)
{
    return std::max(2, int(std::bit_width(unsigned(std::max(colorCount, 2) - 1))));
}

QByteArray ZGLzwEncode(QByteArray &indices, int minimumCodeSize, const ZGLzwOptions &options)
{
    const int roots = 1 << minimumCodeSize;
    const int clearCode = roots;
    const int endCode = roots + 1;
    BitPacker out(indices.size() / 2 + 16);
    StringTable table(roots);
    int codeSize = minimumCodeSize + 1;
    const auto write = [&](int code) {
        out.put(code, codeSize);
        if (table.next() >= (1 << codeSize) && codeSize < 12)
            ++codeSize;
    };

    const int lossy = std::clamp(options.lossy, 0, 100);
    // The largest squared distance a substitute may lie from the pixel it stands for.
    const int bound = lossy * lossy / 16;
    const qsizetype n = indices.size();
    std::optional<TruthMeasure> truth;
    if (lossy > 0 && options.wanted.size() == n * 4)
        truth.emplace(options, roots, n);
    const std::vector<int> distances = lossy > 0 && !truth ? distanceTable(options, roots) : std::vector<int>();
    const char *pinned = options.pinned.size() == n ? options.pinned.constData() : nullptr;

    write(clearCode);
    auto *pixels = reinterpret_cast<uchar *>(indices.data());
    if (n > 0) {
        int current = pixels[0] & (roots - 1);
        pixels[0] = uchar(current);
        for (qsizetype i = 1; i < n; ++i) {
            const int pixel = pixels[i] & (roots - 1);
            int next = table.child(current, pixel);
            if (next < 0 && truth) {
                // The child closest to the pixel's true colour carries the run on, when
                // it is within the bound or no further than the pixel's own index.
                if (truth->opaque(i)) {
                    const int own = truth->error(pixel, i);
                    int best = pinned && pinned[i] ? 1
                                                   : (own == std::numeric_limits<int>::max() ? bound : std::max(bound, own)) + 1;
                    for (int c = table.firstChild(current); c >= 0; c = table.nextSibling(c)) {
                        const int d = truth->error(table.pixelOf(c), i);
                        if (d < best) {
                            best = d;
                            next = c;
                        }
                    }
                }
            } else if (next < 0 && lossy > 0) {
                // The closest child within the bound carries the run on.
                int best = (pinned && pinned[i] ? 0 : bound) + 1;
                for (int c = table.firstChild(current); c >= 0; c = table.nextSibling(c)) {
                    const int d = distances[size_t(pixel) * roots + size_t(table.pixelOf(c))];
                    if (d < best) {
                        best = d;
                        next = c;
                    }
                }
            }
            if (next >= 0) {
                pixels[i] = uchar(table.pixelOf(next));
                current = next;
                continue;
            }
            pixels[i] = uchar(pixel);
            write(current);
            if (table.next() >= lastCode) {
                write(clearCode);
                table.clear();
                codeSize = minimumCodeSize + 1;
            } else {
                table.add(current, pixel);
            }
            current = pixel;
        }
        write(current);
    }
    write(endCode);
    return out.finish();
}
