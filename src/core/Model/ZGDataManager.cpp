/*
 * Keeps the project's ordered frames, the GIF settings read from a preference store, and a map of
 * decoded frame pictures shared across threads. A setter swaps in the new value, and only a real
 * change marks the project edited, which forgets the GIF path, then emits its own signal and
 * settingsChanged. A frame edit changes m_items, renumbers titles, emits the range signal and then
 * calls announceFrames. pictureOfFrame looks in the map, joins a decode already running, or
 * registers a promise and decodes with the lock released. It stores the result only if that decode
 * is still registered, and records failures in a missing set under a separate mutex.
 */
#include "ZGDataManager.h"

#include "Model/ZGFilePictureDecoder.h"
#include "Model/ZGPhotoLoader.h"
#include "Platform/ZGPreferences.h"
#include "Platform/ZGUserDefaults.h"
#include "Video/ZGVideoSampleDecoder.h"

#include <algorithm>
#include <mutex>

namespace {

// Frames made with a picture carry it whole; a movie's frame and a picture of a
// multi-picture file only a preview, their picture is decoded from their file.
bool carriesOwnPicture(const ZGImageBrowserItem &item)
{
    // A frame carries its own picture only when it has a non-null CGImage and neither a movie nor
    // a file-picture source; every other frame's image is a preview, and its picture goes through
    // the map.
    return item.repType() == ZGImageRepType::CGImage && !item.cgimage().isNull() && !item.videoSource()
           && !item.filePicture();
}

// A movie sampled twice at one time shares the picture; two samples with the same
// made-up path from different times do not.
QString pictureKeyOf(const ZGImageBrowserItem &item)
{
    // Going through ZGFrameSource makes the keys used for dropping and missing checks match the
    // keys pictureOfFrame stores under.
    return ZGFrameSource::of(item).pictureKey();
}

// A mode read from the store; one that names no mode reads as the registered
// default, and as the fallback when even that names none.
template<typename Mode>
Mode storedMode(const ZGUserDefaults &defaults, const char *key, std::optional<Mode> (*fromNumber)(qint64),
                Mode fallback)
{
    // The stored number is tried first, then the registered default converted with toLongLong, and
    // only then the fallback; fromNumber returns nothing for a number that names no mode.
    if (const std::optional<Mode> mode = fromNumber(defaults.integerForKey(key)))
        return *mode;
    return fromNumber(defaults.registeredDefaults().value(QString::fromLatin1(key)).toLongLong()).value_or(fallback);
}

} // namespace

ZGFrameSource ZGFrameSource::of(const ZGImageBrowserItem &item)
{
    // A frame that does not carry its own picture gets a null QImage, which sends pictureOfFrame
    // to the map.
    return {item.path(), carriesOwnPicture(item) ? item.cgimage() : QImage(), item.videoSource(), item.filePicture()};
}

QString ZGFrameSource::pictureKey() const
{
    // Samples of a movie are told apart by their time.
    if (video)
        return video->moviePath + u'\n' + QString::number(video->time.value) + u'/'
               + QString::number(video->time.scale);
    // Frames from a file, or from a picture inside a file, are keyed by their path alone.
    return path;
}

ZGDataManager &ZGDataManager::dataManager()
{
    static ZGDataManager manager;
    return manager;
}

ZGDataManager::ZGDataManager(ZGUserDefaults *defaults)
    : m_defaults(defaults ? defaults : &ZGUserDefaults::standardUserDefaults())
    , m_videoDecoder(std::make_unique<ZGVideoSampleDecoder>())
    , m_filePictureDecoder(std::make_unique<ZGFilePictureDecoder>(kZGFrameMaxPixelSize))
    , m_decoder([](const QString &path) { return ZGCreateFramePicture(path); })
{
    // resetData runs before any view can connect, so its signals reach no one here, but the fields
    // are filled from the store.
    resetData();
    const qint64 megabytes = m_defaults->integerForKey(QString::fromLatin1(kFramePictureCacheMegabytes));
    // Only a positive preference replaces the cache's own limit; zero or a negative value keeps
    // it.
    if (megabytes > 0)
        m_cache.setMaxBytes(megabytes * 1024 * 1024);
}

qint64 ZGDataManager::pictureCacheLimit() const
{
    // Reads under the map lock because pictureOfFrame changes m_cache from other threads.
    std::unique_lock cacheLock(m_cacheMutex);
    return m_cache.maxBytes();
}

void ZGDataManager::setPictureCacheLimit(qint64 bytes)
{
    std::unique_lock cacheLock(m_cacheMutex);
    m_cache.setMaxBytes(bytes);
}

void ZGDataManager::holdPictureCacheAt(qint64 bytes)
{
    std::unique_lock cacheLock(m_cacheMutex);
    m_cache.addHold(bytes);
}

void ZGDataManager::releasePictureCacheHold(qint64 bytes)
{
    std::unique_lock cacheLock(m_cacheMutex);
    m_cache.removeHold(bytes);
}

qint64 ZGDataManager::pictureCacheBytes() const
{
    std::unique_lock cacheLock(m_cacheMutex);
    return m_cache.bytes();
}

ZGDataManager::~ZGDataManager() = default;

void ZGDataManager::setOptimized(bool optimized)
{
    // std::exchange stores the new value and returns the old one; an equal old value means no edit
    // mark and no signal. The delay is compared exactly, as a double.
    if (std::exchange(m_optimized, optimized) == optimized)
        return;
    markEdited();
    emit optimizedChanged(optimized);
    emit settingsChanged();
}

void ZGDataManager::setFrameDelay(double seconds)
{
    if (std::exchange(m_frameDelay, seconds) == seconds)
        return;
    markEdited();
    emit frameDelayChanged(seconds);
    emit settingsChanged();
}

void ZGDataManager::setFps(qint64 fps)
{
    if (std::exchange(m_fps, fps) == fps)
        return;
    markEdited();
    emit fpsChanged(fps);
    emit settingsChanged();
}

void ZGDataManager::setSizeMode(ZGSizeMode mode)
{
    // The mode and quality settings share announceSetting because their signals take no argument.
    if (std::exchange(m_sizeMode, mode) != mode)
        announceSetting(&ZGDataManager::sizeModeChanged);
}

void ZGDataManager::setSeqType(ZGSeqType type)
{
    if (std::exchange(m_seqType, type) != type)
        announceSetting(&ZGDataManager::seqTypeChanged);
}

void ZGDataManager::setFrameMode(ZGFrameMode mode)
{
    if (std::exchange(m_frameMode, mode) != mode)
        announceSetting(&ZGDataManager::frameModeChanged);
}

void ZGDataManager::setInterframe(bool on)
{
    if (std::exchange(m_interframe, on) != on)
        announceSetting(&ZGDataManager::interframeChanged);
}

void ZGDataManager::setLossy(int level)
{
    // Clamping before the comparison means that asking for 150 when the level is already 100
    // changes and announces nothing.
    level = std::clamp(level, 0, 100);
    if (std::exchange(m_lossy, level) != level)
        announceSetting(&ZGDataManager::lossyChanged);
}

void ZGDataManager::setMaxFileSize(qint64 bytes)
{
    // A negative size becomes 0, which means no limit.
    bytes = std::max<qint64>(bytes, 0);
    if (std::exchange(m_maxFileSize, bytes) != bytes)
        announceSetting(&ZGDataManager::maxFileSizeChanged);
}

void ZGDataManager::announceSetting(void (ZGDataManager::*signal)())
{
    // Order: the edit mark goes first, and it may emit gifPathChanged and projectChangedChanged;
    // then the setting's own signal; then settingsChanged.
    markEdited();
    emit(this->*signal)();
    emit settingsChanged();
}

void ZGDataManager::setProjectChanged(bool changed)
{
    // Every call with true forgets the GIF path, even when the project is already marked;
    // setGifPath emits only if the path was not already empty.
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
    // moveItem passes the current count, so a move never emits frameCountChanged.
    if (count != countBefore)
        emit frameCountChanged(count);
    emit framesChanged();
}

QColor ZGDataManager::fillColor() const
{
    return m_fillColor;
}

void ZGDataManager::setFillColor(const QColor &color)
{
    {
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
    return m_gifPath;
}

void ZGDataManager::setGifPath(const QString &path)
{
    {
        if (m_gifPath == path)
            return;
        m_gifPath = path;
    }
    // Setting the path is not an edit: the project is not marked changed.
    emit gifPathChanged(path);
}

QSizeF ZGDataManager::frameSize() const
{
    return m_frameSize;
}

void ZGDataManager::setFrameSize(const QSizeF &size)
{
    {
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
    // For example, 25 fps gives 0.04 s; with the frame-rate mode on and fps at 0, frameDelay is
    // used.
    if (m_frameMode == ZGFrameModeFPS && fps > 0)
        return 1.0 / double(fps);
    return m_frameDelay;
}

void ZGDataManager::resetData()
{
    // Reading the stored settings is no edit: nothing is marked, but views are told.
    m_optimized = m_defaults->boolForKey(kOptimizeGIFQuality);
    m_interframe = m_defaults->boolForKey(kGIFInterframe);
    // The same ranges the setters enforce. The fields are written directly, bypassing the setters'
    // comparisons, so every signal below fires even when nothing changed.
    m_lossy = std::clamp(int(m_defaults->integerForKey(kGIFLossy)), 0, 100);
    m_maxFileSize = std::max<qint64>(m_defaults->integerForKey(kGIFMaxFileSize), 0);
    m_seqType = storedMode(*m_defaults, kSequenceType, ZGSeqTypeFromNumber, ZGSeqTypeNormal);
    m_sizeMode = storedMode(*m_defaults, kSizeMode, ZGSizeModeFromNumber, ZGSizeModeFit);
    // Stored as a 32-bit float: 0.1 reads back as 0.100000001490116...
    m_frameDelay = double(m_defaults->floatForKey(kFrameDelay));
    m_frameMode = storedMode(*m_defaults, kFrameMode, ZGFrameModeFromNumber, ZGFrameModeDelay);
    // Stored unchecked; delay() ignores a value of 0 or below.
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
    // The range is half-open and titles are 1-based. Inserting at position 2 of five frames
    // renumbers positions 2 to 5 as "3" to "6".
    for (qint64 j = from; j < to; ++j)
        m_items.at(j)->setTitle(QString::number(j + 1));
}

void ZGDataManager::dropPictureOf(const ZGImageBrowserItemPtr &item)
{
    // A frame carrying its own picture has no entry: it answers its picture itself.
    if (carriesOwnPicture(*item))
        return;
    // The lock is taken before the key scan and held through the removals below.
    std::unique_lock cacheLock(m_cacheMutex);
    const QString key = pictureKeyOf(*item);
    // The same file added twice shares one decoded picture; keep it for the other.
    for (const ZGImageBrowserItemPtr &other : std::as_const(m_items)) {
        // Another frame with the same key still needs the picture, so the entry stays.
        if (other != item && pictureKeyOf(*other) == key)
            return;
    }
    m_cache.remove(key);
    // Forgetting the pending decode makes the running decode skip storing its picture, through the
    // pointer check in pictureOfFrame.
    m_decoding.remove(key);
}

void ZGDataManager::addItem(const ZGImageBrowserItemPtr &item)
{
    addItems({item});
}

void ZGDataManager::addItems(const QList<ZGImageBrowserItemPtr> &items)
{
    const qint64 before = photoCount();
    for (const ZGImageBrowserItemPtr &item : items) {
        // Null items are skipped; each kept item's title is the new size, which is its 1-based
        // position at the end.
        if (!item)
            continue;
        m_items.append(item);
        item->setTitle(QString::number(m_items.size()));
        keepFullPictureOf(item);
    }
    // A list with no non-null items emits nothing and does not mark the project.
    if (photoCount() == before)
        return;
    emit framesInserted(before, photoCount() - 1);
    announceFrames(before);
}

void ZGDataManager::keepFullPictureOf(const ZGImageBrowserItemPtr &item)
{
    const QImage picture = item->takeFullPicture();
    if (picture.isNull())
        return;
    std::unique_lock cacheLock(m_cacheMutex);
    // A frame that hands over no picture inserts nothing.
    m_cache.insert(pictureKeyOf(*item), picture);
}

void ZGDataManager::removeItem(const ZGImageBrowserItemPtr &item)
{
    const qint64 before = photoCount();
    qsizetype position = -1;
    {
        position = m_items.indexOf(item);
        if (position < 0)
            return;
        // Only titles from the removed position onward shift.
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
        if (!item || index < 0 || index > m_items.size())
            return;
        m_items.insert(index, item);
        retitle(index, m_items.size());
    }
    keepFullPictureOf(item);
    emit framesInserted(index, index);
    announceFrames(before);
}

void ZGDataManager::removePhotoAtIndex(qint64 index)
{
    if (!isValidIndex(index))
        return;
    const ZGImageBrowserItemPtr item = m_items.at(index);
    // Dropping first, while the frame still holds its picture, lets carriesOwnPicture recognise a
    // frame that carries its own picture and leave the map alone. The frame is still in m_items
    // here, and the duplicate scan skips it.
    dropPictureOf(item);
    item->setCgimage({});
    removeItem(item);
}

void ZGDataManager::removePhotosWithIndexSet(const std::set<qint64> &indexes)
{
    // Descending order keeps the positions still to be removed valid: for {1, 3}, position 3 goes
    // first, then 1.
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
        removePhotoAtIndex(*it);
}

void ZGDataManager::removeAllPhotos()
{
    // Unlike the other frame edits, this one emits its signals directly and does not mark the
    // project edited.
    const qint64 before = photoCount();
    {
        std::unique_lock cacheLock(m_cacheMutex);
        for (auto it = m_items.crbegin(); it != m_items.crend(); ++it)
            (*it)->setCgimage({});
        m_cache.clear();
        // Clearing the pending decodes makes any decode still running hand out its picture without
        // storing it.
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
    return m_items.size();
}

ZGImageBrowserItemPtr ZGDataManager::itemAtIndex(qint64 index) const
{
    return isValidIndex(index) ? m_items.at(index) : nullptr;
}

QImage ZGDataManager::cacheAtIndex(qint64 index)
{
    // The frame's values are taken here, on the calling thread, before any decoding.
    return isValidIndex(index) ? pictureOfFrame(ZGFrameSource::of(*m_items.at(index))) : QImage();
}

QImage ZGDataManager::pictureOfFrame(const ZGFrameSource &frame)
{
    // A frame carrying its own picture answers it; only frames read from files are
    // kept in the map, so a movie sampled twice keeps each sample's picture.
    if (!frame.picture.isNull())
        return frame.picture;
    const QString key = frame.pictureKey();
    std::unique_lock cacheLock(m_cacheMutex);
    if (const std::optional<QImage> found = m_cache.find(key))
        return *found;
    if (const std::shared_ptr<PendingPicture> pending = m_decoding.value(key)) {
        cacheLock.unlock();
        // The lock is released before waiting. The decoding thread must lock it again to finish,
        // so waiting while holding it would never end.
        return pending->picture.get();
    }

    std::promise<QImage> promise;
    // A shared_future lets every later asker wait on the same result.
    const auto pending = std::make_shared<PendingPicture>(PendingPicture{promise.get_future().share()});
    m_decoding.insert(key, pending);
    // The decoder is copied under the lock because setPictureDecoder may replace it meanwhile.
    const ZGFramePictureDecoder decoder = m_decoder;
    cacheLock.unlock();

    // Source precedence: movie sample first, then a picture inside a file, then the path decoder.
    const QImage image = frame.video         ? m_videoDecoder->pictureAt(frame.video->moviePath, frame.video->time)
                         : frame.filePicture ? m_filePictureDecoder->pictureAt(frame.filePicture->filePath,
                                                                               frame.filePicture->index)
                                             : decoder(frame.path);
    cacheLock.lock();
    // Only the decode still registered is kept: its file's frames were not all
    // removed meanwhile. A failed decode is not kept, so the next request tries again.
    if (m_decoding.value(key) == pending) {
        m_decoding.remove(key);
        if (!image.isNull())
            m_cache.insert(key, image);
    }
    cacheLock.unlock();
    // missingChanged is true only on a transition. A first failure is true, a repeated failure is
    // false, and a later success that removes the key is true.
    bool missingChanged = false;
    {
        const std::lock_guard missingLock(m_missingMutex);
        if (image.isNull()) {
            missingChanged = !m_missing.contains(key);
            m_missing.insert(key);
        } else {
            missingChanged = m_missing.remove(key);
        }
    }
    // Waiters are woken only after the map and the missing set are up to date, whether or not the
    // picture was stored.
    promise.set_value(image);
    if (missingChanged)
        emit missingFramesChanged();
    return image;
}

bool ZGDataManager::isFrameMissing(qint64 index) const
{
    if (!isValidIndex(index))
        return false;
    // The check goes by key, so every frame sharing a failed file reports it.
    const QString key = pictureKeyOf(*m_items.at(index));
    const std::lock_guard missingLock(m_missingMutex);
    return m_missing.contains(key);
}

qint64 ZGDataManager::missingFrameCount() const
{
    const std::lock_guard missingLock(m_missingMutex);
    // The empty check skips computing a key for every frame. The count is per frame, so two frames
    // of one missing file count as two.
    if (m_missing.isEmpty())
        return 0;
    return std::count_if(m_items.cbegin(), m_items.cend(),
                         [this](const ZGImageBrowserItemPtr &item) { return m_missing.contains(pictureKeyOf(*item)); });
}

std::optional<QImage> ZGDataManager::decodedPictureAtIndex(qint64 index) const
{
    if (!isValidIndex(index))
        return QImage();
    const ZGImageBrowserItemPtr item = m_items.at(index);
    // A carried picture is returned without touching the map lock.
    if (carriesOwnPicture(*item))
        return item->cgimage();
    // The map lock is held during lookups and inserts, not during decoding. Failing to get it
    // returns nothing at once instead of blocking.
    std::unique_lock cacheLock(m_cacheMutex, std::try_to_lock);
    if (!cacheLock.owns_lock())
        return std::nullopt;
    return m_cache.find(pictureKeyOf(*item));
}

void ZGDataManager::setPictureDecoder(ZGFramePictureDecoder decoder)
{
    std::unique_lock cacheLock(m_cacheMutex);
    // Under the lock because pictureOfFrame copies m_decoder while holding it.
    m_decoder = std::move(decoder);
}

void ZGDataManager::moveItem(qint64 from, qint64 to, qint64 retitleFrom, qint64 retitleTo)
{
    // Moving a frame onto its own position emits nothing and marks nothing.
    if (from == to)
        return;
    {
        m_items.move(from, to);
        retitle(retitleFrom, retitleTo);
    }
    emit framesMoved(from, to);
    announceFrames(photoCount());
}

void ZGDataManager::bringFrontItemAtIndex(qint64 index)
{
    // Moving to the front renumbers every frame, since all positions up to the old one shift.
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
    // Forward means one step toward the front. Index 3 moves to 2, and positions 2 and 3 are
    // renumbered "3" and "4".
    if (index >= 1 && index < photoCount())
        moveItem(index, index - 1, index - 1, index + 1);
}

void ZGDataManager::backwardItemAtIndex(qint64 index)
{
    // The upper bound guarantees a next frame; with no frames the bound is -2, so no index passes.
    if (index >= 0 && index <= photoCount() - 2)
        moveItem(index, index + 1, index, index + 2);
}
