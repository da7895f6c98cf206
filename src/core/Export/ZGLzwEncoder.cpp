#include "ZGLzwEncoder.h"

#include "ZGColourDistance.h"

#include <algorithm>
#include <bit>
#include <future>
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
// one pixel. Exact lookups go through a small hash of (parent, pixel), emptied with the
// table; the lossy search walks a code's children through sibling links.
class StringTable
{
public:
    explicit StringTable(int rootCount)
        : m_roots(rootCount)
        , m_lookup(hashSize, 0)
        , m_nodes(maxCodes)
    {
        clear();
    }

    void clear()
    {
        for (int root = 0; root < m_roots; ++root) {
            m_nodes[size_t(root)].firstChild = -1;
            m_nodes[size_t(root)].height = 0;
        }
        std::fill(m_lookup.begin(), m_lookup.end(), 0);
        m_next = m_roots + 2;
    }
    [[nodiscard]] int next() const { return m_next; }
    [[nodiscard]] int pixelOf(int code) const { return m_nodes[size_t(code)].pixel; }
    [[nodiscard]] int parentOf(int code) const { return m_nodes[size_t(code)].parent; }
    [[nodiscard]] int firstChild(int code) const { return m_nodes[size_t(code)].firstChild; }
    [[nodiscard]] int nextSibling(int code) const { return m_nodes[size_t(code)].nextSibling; }
    // How many pixels the longest string starting with code's adds to it.
    [[nodiscard]] int heightOf(int code) const { return m_nodes[size_t(code)].height; }

    [[nodiscard]] int child(int code, int pixel) const
    {
        for (size_t slot = hashOf(code, pixel);; slot = (slot + 1) & (hashSize - 1)) {
            const int c = m_lookup[slot];
            if (c == 0)
                return -1;
            if (m_nodes[size_t(c)].parent == code && m_nodes[size_t(c)].pixel == pixel)
                return c;
        }
    }
    void add(int code, int pixel)
    {
        const int c = m_next++;
        size_t slot = hashOf(code, pixel);
        while (m_lookup[slot] != 0)
            slot = (slot + 1) & (hashSize - 1);
        m_lookup[slot] = quint16(c);
        Node &node = m_nodes[size_t(c)];
        node.parent = qint16(code);
        node.pixel = quint8(pixel);
        node.firstChild = -1;
        node.height = 0;
        node.nextSibling = m_nodes[size_t(code)].firstChild;
        m_nodes[size_t(code)].firstChild = qint16(c);
        quint16 height = 1;
        for (int up = code; up >= 0 && m_nodes[size_t(up)].height < height; up = m_nodes[size_t(up)].parent, ++height)
            m_nodes[size_t(up)].height = height;
    }

private:
    // Four slots for every code the table can hold: probes stay short.
    static constexpr size_t hashSize = 16384;
    static size_t hashOf(int code, int pixel)
    {
        return (size_t(code) * 2654435761u ^ size_t(pixel) * 40503u) & (hashSize - 1);
    }

    // Side by side: the lossy search reads them together.
    struct Node
    {
        qint16 parent = -1;
        qint16 firstChild = -1;
        qint16 nextSibling = -1;
        quint16 height = 0;
        quint8 pixel = 0;
    };

    int m_roots;
    int m_next = 0;
    std::vector<quint16> m_lookup;
    std::vector<Node> m_nodes;
};

int distance2(QRgb a, QRgb b)
{
    return ZGColourDistance2(qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b));
}

// Of a colour from straight RGBA bytes.
int distance2(QRgb a, const uchar *b)
{
    return ZGColourDistance2(qRed(a) - b[0], qGreen(a) - b[1], qBlue(a) - b[2]);
}

constexpr int unknownError = std::numeric_limits<int>::max();

// How far an index would show a pixel from what the pixel stands for, and how far it
// may: within the level's bound, or no further than the pixel's own index.
class SubstituteRule
{
public:
    // For the pixels from `from` to `to` of count.
    SubstituteRule(const ZGLzwOptions &options, int rootCount, const uchar *pixels, qsizetype count, qsizetype from,
                   qsizetype to, int bound)
        : m_pixels(pixels)
        , m_rootCount(rootCount)
        , m_palette(size_t(rootCount), 0)
        , m_known(size_t(rootCount), 0)
        , m_from(from)
        , m_allowed(size_t(to - from), 0)
        , m_own(size_t(to - from), 0)
    {
        const int transparent = options.transparentIndex;
        for (int i = 0; i < rootCount && i < options.palette.size(); ++i) {
            m_palette[size_t(i)] = options.palette[i];
            m_known[size_t(i)] = char(i != transparent);
        }
        if (options.wanted.size() == count * 4) {
            m_wanted = reinterpret_cast<const uchar *>(options.wanted.constData());
            if (options.beneath.size() == count * 4 && transparent >= 0) {
                m_beneath = reinterpret_cast<const uchar *>(options.beneath.constData());
                m_transparent = transparent;
            }
        } else {
            m_distances = distanceTable();
        }
        const char *pinned = options.pinned.size() == count ? options.pinned.constData() : nullptr;
        for (qsizetype at = from; at < to; ++at) {
            const int own = error(pixels[at], at);
            m_own[size_t(at - from)] = own == unknownError ? 0 : own;
            // A see-through pixel stays see-through; a pinned one takes its very colour.
            if (m_wanted && m_wanted[at * 4 + 3] == 0)
                m_allowed[size_t(at - from)] = -1;
            else if (!(pinned && pinned[at]))
                m_allowed[size_t(at - from)] = own == unknownError ? bound : std::max(bound, own);
        }
    }

    // How far index would show the pixel at; unknownError when it cannot tell.
    [[nodiscard]] int error(int index, qsizetype at) const
    {
        if (!m_wanted)
            return m_distances[size_t(m_pixels[at]) * m_rootCount + size_t(index)];
        const uchar *truth = m_wanted + at * 4;
        if (m_known[size_t(index)])
            return distance2(m_palette[size_t(index)], truth);
        if (index == m_transparent && m_beneath[at * 4 + 3] != 0) {
            const uchar *shown = m_beneath + at * 4;
            return distance2(qRgb(shown[0], shown[1], shown[2]), truth);
        }
        return unknownError;
    }
    [[nodiscard]] int allowed(qsizetype at) const { return m_allowed[size_t(at - m_from)]; }
    [[nodiscard]] int ownError(qsizetype at) const { return m_own[size_t(at - m_from)]; }

private:
    // Pairwise distances of the palette's entries, for pixels whose true colours are
    // not given; the transparent entry is never traded for another.
    std::vector<int> distanceTable() const
    {
        std::vector<int> table(size_t(m_rootCount) * m_rootCount, 0);
        for (int a = 0; a < m_rootCount; ++a) {
            for (int b = 0; b < m_rootCount; ++b)
                table[size_t(a) * m_rootCount + b] = a == b ? 0
                                                     : m_known[size_t(a)] && m_known[size_t(b)]
                                                         ? distance2(m_palette[size_t(a)], m_palette[size_t(b)])
                                                         : unknownError;
        }
        return table;
    }

    const uchar *m_pixels;
    int m_rootCount;
    std::vector<QRgb> m_palette;
    std::vector<char> m_known;
    const uchar *m_wanted = nullptr;
    const uchar *m_beneath = nullptr;
    int m_transparent = -1;
    std::vector<int> m_distances;
    qsizetype m_from;
    std::vector<int> m_allowed;
    std::vector<int> m_own;
};

// A string of the table standing for the pixels from some point on.
struct Run
{
    int code;
    int length;
    int error;
};

Run exactRun(const StringTable &table, const uchar *pixels, qsizetype from, qsizetype count)
{
    Run run{pixels[from], 1, 0};
    for (qsizetype at = from + 1; at < count; ++at) {
        const int next = table.child(run.code, pixels[at]);
        if (next < 0)
            break;
        run.code = next;
        ++run.length;
    }
    return run;
}

// How many strings the search below may try for one code: it looks far enough on
// photos without slowing the writer much.
constexpr int searchLimit = 2048;

// The longest string of the table that can stand for the pixels from `from` on, each
// pixel within what the rule allows it; of strings as long, the one off the least.
// Looking past the closest substitute for the next pixel finds the strings that go on
// longest, which is where lossy compression gains.
Run longestRun(const StringTable &table, const uchar *pixels, qsizetype from, qsizetype count,
               const SubstituteRule &rule, std::vector<Run> &stack)
{
    Run best{pixels[from], 1, 0};
    int top = 0;
    stack[top++] = best;
    int tried = 0;
    // Whether a string is the best yet, and whether it could grow past the best.
    const auto consider = [&](const Run &run) {
        if (run.length > best.length || (run.length == best.length && run.error < best.error))
            best = run;
        return run.length + table.heightOf(run.code) > best.length;
    };
    while (top > 0) {
        Run run = stack[size_t(--top)];
        // The exact string is followed at once; the others wait on the stack.
        for (;;) {
            const qsizetype at = from + run.length;
            if (at >= count)
                break;
            const int allowed = rule.allowed(at);
            const int pixel = pixels[at];
            int exact = -1;
            if (allowed < 0) {
                exact = table.child(run.code, pixel);
            } else {
                // The children are walked to the end for the exact one, but tried only
                // up to the limit.
                for (int c = table.firstChild(run.code); c >= 0; c = table.nextSibling(c)) {
                    const int index = table.pixelOf(c);
                    if (index == pixel) {
                        exact = c;
                    } else if (tried < searchLimit) {
                        ++tried;
                        const int error = rule.error(index, at);
                        const Run substitute{c, run.length + 1, run.error + error};
                        if (error <= allowed && consider(substitute))
                            stack[size_t(top++)] = substitute;
                    }
                }
            }
            if (exact < 0)
                break;
            run = {exact, run.length + 1, run.error + rule.ownError(at)};
            if (!consider(run))
                break;
        }
    }
    return best;
}

} // namespace

int ZGLzwMinimumCodeSize(int colorCount)
{
    return std::max(2, int(std::bit_width(unsigned(std::max(colorCount, 2) - 1))));
}

namespace {

// The codes of a run of pixels coded with a table of its own, each with its size in
// bits above the low 16; the first is a clear code.
struct CodedPart
{
    std::vector<quint32> codes;
    // The code size a code after the part's last would have.
    int endSize = 0;
};

CodedPart codePart(uchar *pixels, qsizetype count, qsizetype from, qsizetype to, int minimumCodeSize,
                   const ZGLzwOptions &options)
{
    const int roots = 1 << minimumCodeSize;
    const int clearCode = roots;
    CodedPart part;
    part.codes.reserve(size_t(to - from) / 2 + 16);
    StringTable table(roots);
    int codeSize = minimumCodeSize + 1;
    const auto write = [&](int code) {
        part.codes.push_back(quint32(code) | quint32(codeSize) << 16);
        if (table.next() >= (1 << codeSize) && codeSize < 12)
            ++codeSize;
    };
    const int lossy = std::clamp(options.lossy, 0, 100);
    std::optional<SubstituteRule> rule;
    // The largest squared distance a substitute may lie from the pixel it stands for.
    if (lossy > 0)
        rule.emplace(options, roots, pixels, count, from, to, lossy * lossy / 16);
    // Every string is reached from its parent alone, so the search's stack never holds
    // more than the table.
    std::vector<Run> stack(rule ? size_t(maxCodes) : 0);

    write(clearCode);
    for (qsizetype i = from; i < to;) {
        const Run run = rule ? longestRun(table, pixels, i, to, *rule, stack) : exactRun(table, pixels, i, to);
        // The pixels become the string's, as a decoder will show them.
        for (int code = run.code, at = run.length - 1; at > 0; code = table.parentOf(code), --at)
            pixels[i + at] = uchar(table.pixelOf(code));
        write(run.code);
        i += run.length;
        if (i >= to)
            break;
        if (table.next() >= lastCode) {
            write(clearCode);
            table.clear();
            codeSize = minimumCodeSize + 1;
        } else {
            table.add(run.code, pixels[i]);
        }
    }
    part.endSize = codeSize;
    return part;
}

// Frames of at least this many pixels are coded in two halves at once, the second
// starting with a clear code: the table is cleared every few thousand codes anyway, so
// one clear more costs next to nothing, and the writer waits half as long.
constexpr qsizetype splitPixels = 65536;

} // namespace

QByteArray ZGLzwEncode(QByteArray &indices, int minimumCodeSize, const ZGLzwOptions &options)
{
    const int roots = 1 << minimumCodeSize;
    const qsizetype n = indices.size();
    auto *pixels = reinterpret_cast<uchar *>(indices.data());
    for (qsizetype i = 0; i < n; ++i)
        pixels[i] &= uchar(roots - 1);
    const qsizetype half = n >= splitPixels ? n / 2 : n;
    // The default launch runs the second half at once on a thread of its own, or here
    // afterwards when no thread can be had.
    std::future<CodedPart> second;
    if (half < n)
        second = std::async([=, &options] { return codePart(pixels, n, half, n, minimumCodeSize, options); });
    std::vector<CodedPart> parts;
    parts.push_back(codePart(pixels, n, 0, half, minimumCodeSize, options));
    if (second.valid())
        parts.push_back(second.get());

    BitPacker out(n / 2 + 16);
    int codeSize = minimumCodeSize + 1;
    for (const CodedPart &part : parts) {
        // A part's opening clear code is read at the size the codes before it left.
        for (size_t k = 0; k < part.codes.size(); ++k)
            out.put(int(part.codes[k] & 0xffff), k == 0 ? codeSize : int(part.codes[k] >> 16));
        codeSize = part.endSize;
    }
    out.put(roots + 1, codeSize);
    return out.finish();
}
