#pragma once

#include "Model/ZGFramePictureCache.h"
#include "Model/ZGImageBrowserItem.h"
#include "Model/ZGProjectModes.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

class ZGUserDefaults;
class ZGFilePictureDecoder;
class ZGVideoSampleDecoder;

using ZGImageBrowserItemPtr = std::shared_ptr<ZGImageBrowserItem>;

// What a frame's picture is made from, as values that background work may keep: the
// picture the frame carries, else its file.
struct ZGFrameSource
{
    QString path;
    QImage picture;
    std::optional<ZGVideoSource> video;
    std::optional<ZGFilePicture> filePicture;

    static ZGFrameSource of(const ZGImageBrowserItem &item);
    // The key of the frame's picture in the project's picture map.
    QString pictureKey() const;
};

// Turns a frame's file into its picture; null when the file cannot be read.
using ZGFramePictureDecoder = std::function<QImage(const QString &path)>;

// The project: the ordered frames, the decoded picture of each frame and the GIF
// settings. Every frame's title is its 1-based position.
//
// It announces every change with a signal emitted after the change, so views
// connect once and redraw themselves. An edit that changes what the GIF would show
// (frames added, removed or moved, a setting set to a new value) also marks the
// project changed, which forgets the written GIF; setting a value it already holds
// changes and announces nothing.
//
// The frames and settings belong to the main thread. Background work gets values
// taken there (ZGFrameSource for each frame) and asks pictureOfFrame, the one
// operation safe from any thread: the picture map has its own lock, pictures are
// decoded outside it, so several frames decode at once; the first thread asking for
// a file decodes it and later askers wait for that picture, so each file is
// decoded once.
class ZGDataManager : public QObject
{
    Q_OBJECT

public:
    // The process-wide project on the standard preference store.
    static ZGDataManager &dataManager();

    // Reads its settings from the given store (the standard one when null).
    explicit ZGDataManager(ZGUserDefaults *defaults = nullptr);
    ~ZGDataManager() override;

    // Settings.
    bool optimized() const { return m_optimized; }
    void setOptimized(bool optimized);
    // The plain GIF stores only what changes between frames.
    bool interframe() const { return m_interframe; }
    void setInterframe(bool on);
    // The plain GIF's lossy compression level, 0 (exact) to 100.
    int lossy() const { return m_lossy; }
    void setLossy(int level);
    // The largest file the GIF may be, in bytes; 0 for no limit.
    qint64 maxFileSize() const { return m_maxFileSize; }
    void setMaxFileSize(qint64 bytes);
    QColor fillColor() const;
    void setFillColor(const QColor &color);
    double frameDelay() const { return m_frameDelay; }
    void setFrameDelay(double seconds);
    qint64 fps() const { return m_fps; }
    void setFps(qint64 fps);
    QString gifPath() const;
    void setGifPath(const QString &path);
    ZGSizeMode sizeMode() const { return m_sizeMode; }
    void setSizeMode(ZGSizeMode mode);
    QSizeF frameSize() const;
    void setFrameSize(const QSizeF &size);
    ZGSeqType seqType() const { return m_seqType; }
    void setSeqType(ZGSeqType type);
    ZGFrameMode frameMode() const { return m_frameMode; }
    void setFrameMode(ZGFrameMode mode);

    // Whether the project has edits that were not exported. Marking it changed also
    // forgets gifPath, so that the next export writes a new GIF. An edit of an
    // empty project forgets the GIF but leaves nothing to save.
    bool projectChanged() const { return m_projectChanged; }
    void setProjectChanged(bool changed);

    // Seconds between frames: 1 / fps by frame rate, else frameDelay.
    double delay() const;
    // Re-reads the settings kept in the preference store; a stored mode that names
    // no mode reads as the registered default.
    void resetData();

    // Frames. Positions are 0-based; out-of-range positions change nothing.
    void addItem(const ZGImageBrowserItemPtr &item);
    // Appends the items in order as one range: one framesInserted for them all.
    void addItems(const QList<ZGImageBrowserItemPtr> &items);
    void removeItem(const ZGImageBrowserItemPtr &item);
    void insertItem(const ZGImageBrowserItemPtr &item, qint64 index);
    void removePhotoAtIndex(qint64 index);
    void removePhotosWithIndexSet(const std::set<qint64> &indexes);
    void removeAllPhotos();
    qint64 photoCount() const;
    ZGImageBrowserItemPtr itemAtIndex(qint64 index) const;
    // The frame's picture, decoded on first request (longer side at most 2000
    // pixels, orientation applied; the first page of a PDF). Null when the frame
    // cannot be decoded: the askers waiting for that decode all get null, and the
    // next request tries again. Blocks while the frame's file is being decoded.
    QImage cacheAtIndex(qint64 index);
    // The same for a frame's values; safe from any thread.
    QImage pictureOfFrame(const ZGFrameSource &frame);
    // The frame's picture when it is at hand without decoding or waiting: carried
    // by the frame or decoded before. Nothing while it still has to be decoded or
    // while another thread holds the picture map (a decode under way), so the UI thread
    // can ask while painting. A null picture for a position out of range.
    std::optional<QImage> decodedPictureAtIndex(qint64 index) const;
    // Whether the frame's picture could not be made the last time it was asked for
    // (its file deleted, cut short or no longer a picture; its movie gone). Such a
    // frame is left out of the GIF until its picture can be made again.
    bool isFrameMissing(qint64 index) const;
    qint64 missingFrameCount() const;
    void bringFrontItemAtIndex(qint64 index);
    void sendToBackItemAtIndex(qint64 index);
    void forwardItemAtIndex(qint64 index);
    void backwardItemAtIndex(qint64 index);

    // The decoded pictures kept at most take this many bytes (the preference
    // "kFramePictureCacheMegabytes", 1 GB by default); the others are decoded again
    // from their file or movie when asked for.
    qint64 pictureCacheLimit() const;
    void setPictureCacheLimit(qint64 bytes);
    qint64 pictureCacheBytes() const;
    // While a writer keeps every frame itself, the map keeps at most bytes (holds may
    // overlap; the lowest wins). Release with the same bytes.
    void holdPictureCacheAt(qint64 bytes);
    void releasePictureCacheHold(qint64 bytes);

    // Replaces how frame files are decoded (ZGCreateFramePicture by default); set
    // before any picture is asked for.
    void setPictureDecoder(ZGFramePictureDecoder decoder);

signals:
    // The frame list, each emitted after the change. Positions are 0-based and
    // both ends are included.
    void framesInserted(qint64 first, qint64 last);
    void framesRemoved(qint64 first, qint64 last);
    // One frame moved from one position to another; the frames between shifted by one.
    void framesMoved(qint64 from, qint64 to);
    // The whole list was replaced (emptied).
    void framesReset();
    // After any of the four above that changed the number of frames.
    void frameCountChanged(qint64 count);
    // After any change of the frame list (the four above): for views that simply
    // show the list again.
    void framesChanged();
    // A frame's picture could not be made, or could be made again (see
    // isFrameMissing); emitted on the thread that asked for the picture.
    void missingFramesChanged();

    // Settings; the modes are read back through their getters.
    void optimizedChanged(bool optimized);
    void fillColorChanged(const QColor &color);
    void frameDelayChanged(double seconds);
    void fpsChanged(qint64 fps);
    void sizeModeChanged();
    void frameSizeChanged(const QSizeF &size);
    void seqTypeChanged();
    void frameModeChanged();
    void interframeChanged();
    void lossyChanged();
    void maxFileSizeChanged();
    // After any of the settings above: frame timing, order, placement, canvas,
    // quality.
    void settingsChanged();
    void gifPathChanged(const QString &path);
    // The changed mark went on or off.
    void projectChangedChanged(bool changed);

private:
    // A decode in progress; its askers share the one picture it makes.
    struct PendingPicture
    {
        std::shared_future<QImage> picture;
    };

    bool isValidIndex(qint64 index) const;
    void dropPictureOf(const ZGImageBrowserItemPtr &item);
    // A movie frame's full picture goes into the cache when the frame is added.
    void keepFullPictureOf(const ZGImageBrowserItemPtr &item);
    void retitle(qint64 from, qint64 to);
    // Moves one frame and renumbers the frames from retitleFrom up to retitleTo.
    void moveItem(qint64 from, qint64 to, qint64 retitleFrom, qint64 retitleTo);
    // After an edit that changes the GIF.
    void markEdited();
    void announceSetting(void (ZGDataManager::*signal)());
    void announceFrames(qint64 countBefore);

    ZGUserDefaults *m_defaults;

    QList<ZGImageBrowserItemPtr> m_items;
    // Keyed by the frame's whole path (two photos with the same file name in
    // different folders keep their own pictures), or by movie and time.
    mutable std::mutex m_cacheMutex;
    mutable ZGFramePictureCache m_cache;
    std::unique_ptr<ZGVideoSampleDecoder> m_videoDecoder;
    std::unique_ptr<ZGFilePictureDecoder> m_filePictureDecoder;
    // Files being decoded, under the map's lock. Removing the last frame of a file
    // forgets its decode, whose picture is then handed out but not kept.
    QHash<QString, std::shared_ptr<PendingPicture>> m_decoding;
    ZGFramePictureDecoder m_decoder;
    // The keys of pictures whose last decode failed. A lock of its own, held only
    // for the set itself: the strip asks while painting, and must not wait for the
    // picture map.
    mutable std::mutex m_missingMutex;
    QSet<QString> m_missing;

    bool m_optimized = true;
    bool m_interframe = true;
    int m_lossy = 0;
    qint64 m_maxFileSize = 0;
    double m_frameDelay = 0;
    qint64 m_fps = 0;
    ZGSizeMode m_sizeMode = ZGSizeModeFit;
    ZGSeqType m_seqType = ZGSeqTypeNormal;
    ZGFrameMode m_frameMode = ZGFrameModeDelay;
    QColor m_fillColor{Qt::white};
    QSizeF m_frameSize{360, 240};
    QString m_gifPath;
    bool m_projectChanged = false;
};
