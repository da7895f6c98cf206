#pragma once

#include <QCache>
#include <QImage>
#include <QList>
#include <QString>
#include <optional>

// The project's decoded frame pictures, bounded by their bytes: adding past the
// limit drops the pictures used longest ago (they are decoded again when asked for).
// Not thread-safe; the project guards it.
class ZGFramePictureCache
{
public:
    static constexpr qint64 kDefaultBytes = qint64(1024) * 1024 * 1024;

    explicit ZGFramePictureCache(qint64 maxBytes = kDefaultBytes);

    qint64 maxBytes() const;
    void setMaxBytes(qint64 maxBytes);
    // Holds lower the limit while they last (the lowest hold wins; they may overlap),
    // dropping pictures at once; a hold is removed with the bytes it was added with.
    void addHold(qint64 maxBytes);
    void removeHold(qint64 maxBytes);
    // What the kept pictures take (counted in whole kilobytes).
    qint64 bytes() const;

    // Counts as a use.
    std::optional<QImage> find(const QString &key);
    // A picture larger than the whole limit is not kept.
    void insert(const QString &key, const QImage &picture);
    void remove(const QString &key);
    void clear();

private:
    void applyLimit();

    QCache<QString, QImage> m_pictures; // cost in kilobytes
    qint64 m_maxBytes = kDefaultBytes;
    QList<qint64> m_holds;
};
