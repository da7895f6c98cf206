#include "ZGLzwEncoder.h"

#include <algorithm>
#include <limits>
#include <bit>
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

// Squared distance between two colours, weighted roughly as the eye sees them.
int distance2(QRgb a, QRgb b)
{
    const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
    return (2 * dr * dr + 4 * dg * dg + 3 * db * db) / 9;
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
    const int bound = lossy * lossy / 4;
    const std::vector<int> distances = lossy > 0 ? distanceTable(options, roots) : std::vector<int>();

    write(clearCode);
    auto *pixels = reinterpret_cast<uchar *>(indices.data());
    const qsizetype n = indices.size();
    if (n > 0) {
        int current = pixels[0] & (roots - 1);
        pixels[0] = uchar(current);
        for (qsizetype i = 1; i < n; ++i) {
            const int pixel = pixels[i] & (roots - 1);
            int next = table.child(current, pixel);
            if (next < 0 && lossy > 0) {
                // The closest child within the bound carries the run on.
                int best = bound + 1;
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
