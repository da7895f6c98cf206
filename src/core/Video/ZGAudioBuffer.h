#pragma once

#include <QIODevice>
#include <condition_variable>
#include <mutex>
#include <vector>

// A bounded queue of sound samples between the thread that decodes them and the
// output that pulls them. The writer waits while the queue is full, so decoding
// keeps only a moment of sound ahead; the reader never waits, and gets silence
// while the writer is behind.
class ZGAudioBuffer : public QIODevice
{
    Q_OBJECT

public:
    // Reads hand out whole sample frames (one sample of every channel).
    ZGAudioBuffer(qsizetype capacityBytes, int frameBytes, QObject *parent = nullptr);

    // Blocks while full; false when the buffer was cleared meanwhile (the bytes are
    // dropped). Called from the decoding thread.
    bool push(const char *data, qsizetype size);
    // Drops what is queued and lets a waiting push return false.
    void clear();
    // What is queued (for tests and for knowing when a seek has filled up).
    qsizetype queuedBytes() const;

    // Starts counting what the reader is handed anew (an output starts pulling).
    void restartCount();
    // How many of the first bytes handed out since the count restarted were sound
    // rather than the silence filling in while the writer was behind. Asked with a
    // position that only grows, it forgets the silence before it.
    qint64 soundBytesWithin(qint64 handedOut);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_space;
    const int m_frameBytes;
    std::vector<char> m_ring;
    qsizetype m_head = 0;
    qsizetype m_size = 0;
    quint64 m_resets = 0;
    // Where the reader was handed silence, as [start, end) positions in what it was
    // handed since the count restarted; runs before the last position asked about
    // are folded into m_silenceBefore.
    std::vector<std::pair<qint64, qint64>> m_silence;
    qint64 m_silenceBefore = 0;
    qint64 m_handedOut = 0;
};
