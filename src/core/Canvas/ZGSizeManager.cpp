/*
 * Keeps the preset and custom canvas sizes as owned heap items behind one combined index. It loads
 * the custom list from the file at construction and writes it back on request. Lists go in and out
 * as plain copies, and handed-out pointers live until their item is removed or the list is
 * replaced. The unreadable-file flag set at load makes the first save keep the old file aside and
 * is cleared once a save succeeds.
 */
#include "ZGSizeManager.h"

#include "Canvas/ZGCustomSizeFile.h"
#include "Platform/ZGFolders.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Copies each item, so callers never get the owned objects.
QList<ZGSizeItem> valuesOf(const std::vector<std::unique_ptr<ZGSizeItem>> &items)
{
    QList<ZGSizeItem> values;
    for (const auto &item : items)
        values.append(*item);
    return values;
}

void setValues(std::vector<std::unique_ptr<ZGSizeItem>> &items, const QList<ZGSizeItem> &values)
{
    // Clearing destroys every existing item, so pointers taken earlier no longer point to live
    // items.
    items.clear();
    for (const ZGSizeItem &value : values)
        items.push_back(std::make_unique<ZGSizeItem>(value));
}

} // namespace

ZGSizeManager &ZGSizeManager::sizeManager()
{
    // Built on first use; with no data folder the path is empty and the list holds presets only.
    static ZGSizeManager manager([] {
        const QString folder = ZGApplicationSupportFolder();
        return folder.isEmpty() ? QString() : folder + QStringLiteral("/customSize");
    }());
    return manager;
}

ZGSizeManager::ZGSizeManager(const QString &path)
    : m_path(path)
{
    setPresetSizes(standardPresetSizes());
    if (path.isEmpty())
        return;
    // Makes the parent folder so that a later save can write there.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const ZGCustomSizeFileContents contents = ZGReadCustomSizeFile(path);
    m_foundUnreadableFile = contents.state == ZGCustomSizeFileState::Unreadable;
    // Items are appended in file order, and none at all unless the whole file was read.
    for (const ZGSizeItem &item : contents.items)
        addCustomSize(item);
}

QList<ZGSizeItem> ZGSizeManager::standardPresetSizes()
{
    const auto preset = [](const char *name, double width, double height, bool landscape) {
        return ZGSizeItem(QString::fromLatin1(name), QSizeF(width, height), landscape);
    };
    return {
        preset("88 x 31 pixel", 88, 31, true),
        preset("230 x 33 pixel", 230, 33, true),
        preset("234 x 60 pixel", 234, 60, true),
        preset("336 x 280 pixel", 336, 280, true),
        preset("468 x 60 pixel", 468, 60, true),
        preset("(1:1) 60 x 60 pixel", 60, 60, true),
        preset("(1:1) 75 x 75 pixel", 75, 75, true),
        preset("(1:1) 120 x 120 pixel", 120, 120, true),
        preset("(1:2) 120 x 240 pixel", 120, 240, false),
        preset("(3:2) 360 x 240 pixel", 360, 240, true),
        preset("(2:3) 640 x 960 pixel", 640, 960, false),
        preset("(3:4) 360 x 480 pixel", 360, 480, false),
        preset("(4:3) 120 x 90 pixel", 120, 90, false),
        preset("(4:3) 640 x 480 pixel", 640, 480, true),
        preset("(6:5) 180 x 150 pixel", 180, 150, true),
        preset("(6:5) 300 x 250 pixel", 300, 250, true),
        preset("(8:5) 640 x 400 pixel", 640, 400, true),
    };
}

QList<ZGSizeItem> ZGSizeManager::presetSizes() const
{
    return valuesOf(m_presetSizes);
}

void ZGSizeManager::setPresetSizes(const QList<ZGSizeItem> &presets)
{
    setValues(m_presetSizes, presets);
}

QList<ZGSizeItem> ZGSizeManager::customSizes() const
{
    return valuesOf(m_customSizes);
}

void ZGSizeManager::setCustomSizes(const QList<ZGSizeItem> &sizes)
{
    setValues(m_customSizes, sizes);
}

ZGSizeItem *ZGSizeManager::sizeItemAtIndex(qint64 index) const
{
    const qint64 presets = presetSizeCount();
    // Example with 17 presets: index 16 is the last preset, 17 the separator (null), 18 the first
    // custom size.
    if (index >= 0 && index < presets)
        return m_presetSizes[size_t(index)].get();
    // The separator sits at index P, so custom sizes start at P + 1.
    if (index > presets)
        return customSizeItemAtIndex(index - presets - 1);
    return nullptr;
}

ZGSizeItem *ZGSizeManager::customSizeItemAtIndex(qint64 index) const
{
    if (index < 0 || index >= customSizeCount())
        return nullptr;
    return m_customSizes[size_t(index)].get();
}

qint64 ZGSizeManager::indexOfCustomSizeItem(const ZGSizeItem *item) const
{
    // Compares addresses, not values, so an equal copy is not found.
    for (size_t i = 0; i < m_customSizes.size(); ++i) {
        if (m_customSizes[i].get() == item)
            return qint64(i);
    }
    return kNotFound;
}

ZGSizeItem *ZGSizeManager::addCustomSize(const ZGSizeItem &item)
{
    m_customSizes.push_back(std::make_unique<ZGSizeItem>(item));
    return m_customSizes.back().get();
}

void ZGSizeManager::removeCustomSizeAtIndex(qint64 index)
{
    if (index >= 0 && index < customSizeCount())
        m_customSizes.erase(m_customSizes.begin() + index);
}

bool ZGSizeManager::saveCustomSizes()
{
    // After an unreadable load keepAside is true and that file is renamed first; once a save
    // succeeds, later saves overwrite directly.
    if (!ZGWriteCustomSizeFile(m_path, customSizes(), m_foundUnreadableFile))
        return false;
    m_foundUnreadableFile = false;
    return true;
}
