#include "ZGDataManager.h"

#include "Model/ZGPhotoLoader.h"
#include "Platform/ZGPreferences.h"
#include "Platform/ZGUserDefaults.h"

#include <QMutexLocker>
#include <mutex>

namespace {

bool carriesOwnPicture(const ZGImageBrowserItem &item)
{
    return item.repType() == ZGImageRepType::CGImage && !item.cgimage().isNull();
}

} // namespace

ZGDataManager &ZGDataManager::dataManager()
{
    static ZGDataManager manager;
    return manager;
}

ZGDataManager::ZGDataManager(ZGUserDefaults *defaults)
    : m_defaults(defaults ? defaults : &ZGUserDefaults::standardUserDefaults())
    , m_decoder([](const QString &path) { return ZGCreateFramePicture(path); })
{
    resetData();
}

ZGDataManager::~ZGDataManager() = default;

void ZGDataManager::setOptimized(bool optimized)
{
    if (m_optimized.exchange(optimized) == optimized)
        return;
    markEdited();
    emit optimizedChanged(optimized);
    emit settingsChanged();
}

void ZGDataManager::setFrameDelay(double seconds)
{
    if (m_frameDelay.exchange(seconds) == seconds)
        return;
    markEdited();
    emit frameDelayChanged(seconds);
    emit settingsChanged();
}

void ZGDataManager::setFps(qint64 fps)
{
    if (m_fps.exchange(fps) == fps)
        return;
    markEdited();
    emit fpsChanged(fps);
    emit settingsChanged();
}

void ZGDataManager::setSizeMode(quint64 mode)
{
    if (m_sizeMode.exchange(mode) != mode)
        announceSetting(&ZGDataManager::sizeModeChanged);
}

void ZGDataManager::setSeqType(quint64 type)
{
    if (m_seqType.exchange(type) != type)
        announceSetting(&ZGDataManager::seqTypeChanged);
}

void ZGDataManager::setFrameMode(quint64 mode)
{
    if (m_frameMode.exchange(mode) != mode)
        announceSetting(&ZGDataManager::frameModeChanged);
}

void ZGDataManager::setInterframe(bool on)
{
    if (m_interframe.exchange(on) != on)
        announceSetting(&ZGDataManager::interframeChanged);
}

void ZGDataManager::setLossy(int level)
{
    level = std::clamp(level, 0, 100);
    if (m_lossy.exchange(level) != level)
        announceSetting(&ZGDataManager::lossyChanged);
}

void ZGDataManager::setMaxFileSize(qint64 bytes)
{
    bytes = std::max<qint64>(bytes, 0);
    if (m_maxFileSize.exchange(bytes) != bytes)
        announceSetting(&ZGDataManager::maxFileSizeChanged);
}

void ZGDataManager::announceSetting(void (ZGDataManager::*signal)())
{
    markEdited();
    emit(this->*signal)();
    emit settingsChanged();
}

void ZGDataManager::setProjectChanged(bool changed)
{
    if (changed)
        setGifPath(QString());
    if (std::exchange(m_projectChanged, changed) != changed)
        emit projectChangedChanged(changed);
}

void ZGDataManager::markEdited()
{
    setProjectChanged(true);
}

void ZGDataManager::announceFrames(qint64 countBefore)
{
    markEdited();
    const qint64 count = photoCount();
    if (count != countBefore)
        emit frameCountChanged(count);
    emit framesChanged();
}

QColor ZGDataManager::fillColor() const
{
    QMutexLocker lock(&m_valuesMutex);
    return m_fillColor;
}

void ZGDataManager::setFillColor(const QColor &color)
{
    {
        QMutexLocker lock(&m_valuesMutex);
        if (m_fillColor == color)
            return;
        m_fillColor = color;
    }
    markEdited();
    emit fillColorChanged(color);
    emit settingsChanged();
}

QString ZGDataManager::gifPath() const
{
    QMutexLocker lock(&m_valuesMutex);
    return m_gifPath;
}

void ZGDataManager::setGifPath(const QString &path)
{
    {
        QMutexLocker lock(&m_valuesMutex);
        if (m_gifPath == path)
            return;
        m_gifPath = path;
    }
    emit gifPathChanged(path);
}

QSizeF ZGDataManager::frameSize() const
{
    QMutexLocker lock(&m_valuesMutex);
    return m_frameSize;
}

void ZGDataManager::setFrameSize(const QSizeF &size)
{
    {
        QMutexLocker lock(&m_valuesMutex);
        if (m_frameSize == size)
            return;
        m_frameSize = size;
    }
    markEdited();
    emit frameSizeChanged(size);
    emit settingsChanged();
}

double ZGDataManager::delay() const
{
    // A frame rate below 1 would make the delay infinite or negative.
    const qint64 fps = m_fps;
    if (m_frameMode == 1 && fps > 0)
        return 1.0 / double(fps);
    return m_frameDelay;
}

void ZGDataManager::resetData()
{
    // Reading the stored settings is no edit: nothing is marked, but views are told.
    m_optimized = m_defaults->boolForKey(kOptimizeGIFQuality);
    m_interframe = m_defaults->boolForKey(kGIFInterframe);
    m_lossy = std::clamp(int(m_defaults->integerForKey(kGIFLossy)), 0, 100);
    m_maxFileSize = std::max<qint64>(m_defaults->integerForKey(kGIFMaxFileSize), 0);
    m_seqType = quint64(m_defaults->integerForKey(kSequenceType));
    m_sizeMode = quint64(m_defaults->integerForKey(kSizeMode));
    // Stored as a 32-bit float: 0.1 reads back as 0.100000001490116...
    m_frameDelay = double(m_defaults->floatForKey(kFrameDelay));
    m_frameMode = quint64(m_defaults->integerForKey(kFrameMode));
    m_fps = m_defaults->integerForKey(kFPS);
    emit optimizedChanged(m_optimized);
    emit frameDelayChanged(m_frameDelay);
    emit fpsChanged(m_fps);
    emit sizeModeChanged();
    emit seqTypeChanged();
    emit frameModeChanged();
    emit interframeChanged();
    emit lossyChanged();
    emit maxFileSizeChanged();
    emit settingsChanged();
}

bool ZGDataManager::isValidIndex(qint64 index) const
{
    return index >= 0 && index < m_items.size();
}

void ZGDataManager::retitle(qint64 from, qint64 to)
{
    for (qint64 j = from; j < to; ++j)
        m_items.at(j)->setTitle(QString::number(j + 1));
}

void ZGDataManager::dropPictureOf(const ZGImageBrowserItemPtr &item)
{
    // A frame carrying its own picture has no entry: it answers its picture itself.
    if (carriesOwnPicture(*item))
        return;
    QMutexLocker cacheLock(&m_cacheMutex);
    const QString key = item->path();
    // The same file added twice shares one decoded picture; keep it for the other.
    for (const ZGImageBrowserItemPtr &other : std::as_const(m_items)) {
        if (other != item && other->path() == key)
            return;
    }
    m_cache.remove(key);
    m_decoding.remove(key);
}

void ZGDataManager::addItem(const ZGImageBrowserItemPtr &item)
{
    if (!item)
        return;
    const qint64 before = photoCount();
    {
        QMutexLocker listLock(&m_itemsMutex);
        m_items.append(item);
        item->setTitle(QString::number(m_items.size()));
    }
    emit framesInserted(before, before);
    announceFrames(before);
}

void ZGDataManager::removeItem(const ZGImageBrowserItemPtr &item)
{
    const qint64 before = photoCount();
    qsizetype position = -1;
    {
        QMutexLocker listLock(&m_itemsMutex);
        position = m_items.indexOf(item);
        if (position < 0)
            return;
        m_items.removeAll(item);
        retitle(position, m_items.size());
    }
    emit framesRemoved(position, position);
    announceFrames(before);
}

void ZGDataManager::insertItem(const ZGImageBrowserItemPtr &item, qint64 index)
{
    const qint64 before = photoCount();
    {
        QMutexLocker listLock(&m_itemsMutex);
        if (!item || index < 0 || index > m_items.size())
            return;
        m_items.insert(index, item);
        retitle(index, m_items.size());
    }
    emit framesInserted(index, index);
    announceFrames(before);
}

void ZGDataManager::removePhotoAtIndex(qint64 index)
{
    ZGImageBrowserItemPtr item;
    {
        QMutexLocker listLock(&m_itemsMutex);
        QMutexLocker cacheLock(&m_cacheMutex);
        if (!isValidIndex(index))
            return;
        item = m_items.at(index);
        dropPictureOf(item);
        item->setCgimage({});
    }
    removeItem(item);
}

void ZGDataManager::removePhotosWithIndexSet(const std::set<qint64> &indexes)
{
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
        removePhotoAtIndex(*it);
}

void ZGDataManager::removeAllPhotos()
{
    const qint64 before = photoCount();
    {
        QMutexLocker listLock(&m_itemsMutex);
        QMutexLocker cacheLock(&m_cacheMutex);
        for (auto it = m_items.crbegin(); it != m_items.crend(); ++it)
            (*it)->setCgimage({});
        m_cache.clear();
        m_decoding.clear();
        m_items.clear();
    }
    emit framesReset();
    if (before != 0)
        emit frameCountChanged(0);
    emit framesChanged();
}

qint64 ZGDataManager::photoCount() const
{
    QMutexLocker listLock(&m_itemsMutex);
    return m_items.size();
}

ZGImageBrowserItemPtr ZGDataManager::itemAtIndex(qint64 index) const
{
    QMutexLocker listLock(&m_itemsMutex);
    return isValidIndex(index) ? m_items.at(index) : nullptr;
}

QImage ZGDataManager::cacheAtIndex(qint64 index)
{
    QMutexLocker listLock(&m_itemsMutex);
    if (!isValidIndex(index))
        return {};
    const ZGImageBrowserItemPtr item = m_items.at(index);
    QMutexLocker cacheLock(&m_cacheMutex);
    // A frame carrying its own picture answers it; only frames read from files are
    // kept in the map, so a movie sampled twice keeps each sample's picture.
    if (carriesOwnPicture(*item))
        return item->cgimage();
    const QString key = item->path();
    const auto found = m_cache.constFind(key);
    if (found != m_cache.constEnd())
        return *found;
    if (const std::shared_ptr<PendingPicture> pending = m_decoding.value(key)) {
        cacheLock.unlock();
        listLock.unlock();
        return pending->picture.get();
    }

    std::promise<QImage> promise;
    const auto pending = std::make_shared<PendingPicture>(PendingPicture{promise.get_future().share()});
    m_decoding.insert(key, pending);
    const ZGFramePictureDecoder decoder = m_decoder;
    cacheLock.unlock();
    listLock.unlock();

    const QImage image = decoder(key);
    listLock.relock();
    cacheLock.relock();
    // Only the decode still registered is kept: its file's frames were not all
    // removed meanwhile. A failed decode is not kept, so the next request tries again.
    if (m_decoding.value(key) == pending) {
        m_decoding.remove(key);
        if (!image.isNull())
            m_cache.insert(key, image);
    }
    cacheLock.unlock();
    listLock.unlock();
    promise.set_value(image);
    return image;
}

std::optional<QImage> ZGDataManager::decodedPictureAtIndex(qint64 index) const
{
    ZGImageBrowserItemPtr item;
    {
        std::unique_lock listLock(m_itemsMutex, std::try_to_lock);
        if (!listLock.owns_lock())
            return std::nullopt;
        if (!isValidIndex(index))
            return QImage();
        item = m_items.at(index);
    }
    if (carriesOwnPicture(*item))
        return item->cgimage();
    std::unique_lock cacheLock(m_cacheMutex, std::try_to_lock);
    if (!cacheLock.owns_lock())
        return std::nullopt;
    const auto found = m_cache.constFind(item->path());
    if (found == m_cache.constEnd())
        return std::nullopt;
    return *found;
}

void ZGDataManager::setPictureDecoder(ZGFramePictureDecoder decoder)
{
    QMutexLocker cacheLock(&m_cacheMutex);
    m_decoder = std::move(decoder);
}

void ZGDataManager::moveItem(qint64 from, qint64 to, qint64 retitleFrom, qint64 retitleTo)
{
    if (from == to)
        return;
    {
        QMutexLocker listLock(&m_itemsMutex);
        m_items.move(from, to);
        retitle(retitleFrom, retitleTo);
    }
    emit framesMoved(from, to);
    announceFrames(photoCount());
}

void ZGDataManager::bringFrontItemAtIndex(qint64 index)
{
    if (isValidIndex(index))
        moveItem(index, 0, 0, photoCount());
}

void ZGDataManager::sendToBackItemAtIndex(qint64 index)
{
    if (isValidIndex(index))
        moveItem(index, photoCount() - 1, 0, photoCount());
}

void ZGDataManager::forwardItemAtIndex(qint64 index)
{
    if (index >= 1 && index < photoCount())
        moveItem(index, index - 1, index - 1, index + 1);
}

void ZGDataManager::backwardItemAtIndex(qint64 index)
{
    if (index >= 0 && index <= photoCount() - 2)
        moveItem(index, index + 1, index, index + 2);
}
