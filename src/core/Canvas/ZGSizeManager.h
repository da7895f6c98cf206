#pragma once

#include "Canvas/ZGSizeItem.h"

#include <QList>
#include <QString>
#include <limits>
#include <memory>
#include <vector>

// The list of canvas sizes: the preset table and the user's named custom sizes.
// Presets and custom sizes share one index that lines up with the settings panel's
// size pop-up: presets 0 ... P - 1, a separator at P (no item), custom sizes
// P + 1 ... P + C. Items are owned here and keep their address while they are in
// the list, so callers may hold on to one while the list grows. Main thread only.
class ZGSizeManager
{
public:
    static constexpr qint64 kNotFound = std::numeric_limits<qint64>::max();

    // The process-wide list, whose custom sizes live in "customSize" in the
    // application's data folder.
    static ZGSizeManager &sizeManager();

    // A list with the preset table and the custom sizes read from path. A missing
    // file gives no custom sizes; so does an unreadable one, which stays untouched
    // until saveCustomSizes() sets it aside. The file's folder is made when missing.
    explicit ZGSizeManager(const QString &path);
    ZGSizeManager(const ZGSizeManager &) = delete;
    ZGSizeManager &operator=(const ZGSizeManager &) = delete;

    // The 17 preset sizes in list order, each with its own orientation flag.
    static QList<ZGSizeItem> standardPresetSizes();

    QList<ZGSizeItem> presetSizes() const;
    void setPresetSizes(const QList<ZGSizeItem> &presets);
    qint64 presetSizeCount() const { return qint64(m_presetSizes.size()); }
    qint64 customSizeCount() const { return qint64(m_customSizes.size()); }
    // Presets and custom sizes; the separator is not counted.
    qint64 sizeCount() const { return presetSizeCount() + customSizeCount(); }

    // The item at a combined index; null for the separator and outside the list.
    ZGSizeItem *sizeItemAtIndex(qint64 index) const;
    // The item at a position of the custom list; null outside it.
    ZGSizeItem *customSizeItemAtIndex(qint64 index) const;
    // The position of that very item in the custom list, or kNotFound.
    qint64 indexOfCustomSizeItem(const ZGSizeItem *item) const;
    QList<ZGSizeItem> customSizes() const;
    // Replaces the whole custom list (the custom-size sheet's edits, on OK).
    void setCustomSizes(const QList<ZGSizeItem> &sizes);

    // Appends a copy of the item and answers the list's own.
    ZGSizeItem *addCustomSize(const ZGSizeItem &item);
    void removeCustomSizeAtIndex(qint64 index);

    // Writes all custom sizes to the file; false when that failed. An unreadable file
    // found at start is first kept aside as "customSize.bak".
    bool saveCustomSizes();
    // True while the file found at start could not be read and was not yet replaced.
    bool foundUnreadableFile() const { return m_foundUnreadableFile; }

    QString path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }

private:
    std::vector<std::unique_ptr<ZGSizeItem>> m_presetSizes;
    std::vector<std::unique_ptr<ZGSizeItem>> m_customSizes;
    QString m_path;
    bool m_foundUnreadableFile = false;
};
