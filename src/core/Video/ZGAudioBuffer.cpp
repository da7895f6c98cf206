/*
 * Keeps a fixed byte ring that push fills on the decoding thread and readData drains on the
 * output's thread, both under one mutex. m_space wakes a blocked push after each read or clear.
 * readData records where it padded with silence, so soundBytesWithin can subtract that silence
 * from a played position.
 */
#include "ZGAudioBuffer.h"

#include <algorithm>
#include <cstring>

ZGAudioBuffer::ZGAudioBuffer(qsizetype capacityBytes, int frameBytes, QObject *parent)
    : QIODevice(parent)
    , m_frameBytes(std::max(frameBytes, 1))
    , m_ring(std::size_t(std::max<qsizetype>(capacityBytes, m_frameBytes)))
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool ZGAudioBuffer::push(const char *data, qsizetype size)
{
    std::unique_lock lock(m_mutex);
    const quint64 resets = m_resets;
    const qsizetype capacity = qsizetype(m_ring.size());
    while (size > 0) {
        m_space.wait(lock, [&] { return m_size < capacity || m_resets != resets; });
        // clear bumps m_resets, so a push blocked on a full ring gives up rather than writing into
        // the emptied buffer.
        if (m_resets != resets)
            return false;
        const qsizetype tail = (m_head + m_size) % capacity;
        // Copies stop at the free space and at the ring's end: with capacity 8, head 6 and size 1,
        // pushing 4 bytes copies 1 byte at 7, then 3 at 0.
        const qsizetype chunk = std::min({size, capacity - m_size, capacity - tail});
        std::memcpy(m_ring.data() + tail, data, std::size_t(chunk));
        m_size += chunk;
        data += chunk;
        size -= chunk;
    }
    return true;
}

void ZGAudioBuffer::clear()
{
    {
        std::lock_guard lock(m_mutex);
        m_head = m_size = 0;
        ++m_resets;
    }
    m_space.notify_all();
}

qsizetype ZGAudioBuffer::queuedBytes() const
{
    std::lock_guard lock(m_mutex);
    return m_size;
}

qint64 ZGAudioBuffer::bytesAvailable() const
{
    return queuedBytes() + QIODevice::bytesAvailable();
}

qint64 ZGAudioBuffer::readData(char *data, qint64 maxSize)
{
    // Rounding down to whole frames keeps channels aligned; a request smaller than one frame reads
    // nothing.
    maxSize -= maxSize % m_frameBytes;
    qsizetype copied = 0;
    {
        std::lock_guard lock(m_mutex);
        const qsizetype capacity = qsizetype(m_ring.size());
        while (copied < maxSize && m_size > 0) {
            const qsizetype chunk = std::min({qsizetype(maxSize) - copied, m_size, capacity - m_head});
            std::memcpy(data + copied, m_ring.data() + m_head, std::size_t(chunk));
            m_head = (m_head + chunk) % capacity;
            m_size -= chunk;
            copied += chunk;
        }
        if (copied < maxSize) {
            const qint64 from = m_handedOut + copied;
            const qint64 to = m_handedOut + maxSize;
            // A shortfall that adjoins the previous silent run extends it, so a steady underrun
            // keeps a single entry.
            if (!m_silence.empty() && m_silence.back().second == from)
                m_silence.back().second = to;
            else
                m_silence.emplace_back(from, to);
        }
        m_handedOut += maxSize;
    }
    m_space.notify_all();
    // An output that finds nothing would stop asking; it hears silence instead.
    std::memset(data + copied, 0, std::size_t(maxSize - copied));
    return maxSize;
}

void ZGAudioBuffer::restartCount()
{
    std::lock_guard lock(m_mutex);
    m_silence.clear();
    m_silenceBefore = 0;
    m_handedOut = 0;
}

qint64 ZGAudioBuffer::soundBytesWithin(qint64 handedOut)
{
    std::lock_guard lock(m_mutex);
    handedOut = std::clamp<qint64>(handedOut, 0, m_handedOut);
    auto run = m_silence.begin();
    // Runs that lie wholly before the asked position are folded into m_silenceBefore and erased; a
    // run straddling the position counts only its part before it.
    for (; run != m_silence.end() && run->second <= handedOut; ++run)
        m_silenceBefore += run->second - run->first;
    m_silence.erase(m_silence.begin(), run);
    const qint64 partly = !m_silence.empty() && m_silence.front().first < handedOut
                              ? handedOut - m_silence.front().first
                              : 0;
    return handedOut - m_silenceBefore - partly;
}

qint64 ZGAudioBuffer::writeData(const char *, qint64)
{
    return -1;
}
