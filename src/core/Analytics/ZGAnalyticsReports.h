#pragma once

#include "Analytics/GAObject.h"
#include "Model/ZGProjectModes.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <limits>

class ZGUserDefaults;

// The usage reports the application sends. Each report clears the client's queue,
// queues its events (value 1, no label) and posts them, one request per event. On no
// client (before the shared client is made) a report does nothing.

// Actions of the "AddType" events.
inline constexpr char kGAAddPhoto[] = "Add Photo";
inline constexpr char kGADragAndDropPhotos[] = "Drag and Drop Photos";
inline constexpr char kGADragAndDropVideo[] = "Drag and Drop Video";
inline constexpr char kGAAddVideo[] = "Add Video";

// Actions of the "Export" events.
inline constexpr char kGAExportSave[] = "Save";
inline constexpr char kGAExportEmail[] = "Email";
inline constexpr char kGAExportMessage[] = "iMessage";
inline constexpr char kGAExportTumblr[] = "Tumblr";

struct ZGAnalyticsEvent
{
    QString category;
    QString action;

    bool operator==(const ZGAnalyticsEvent &) const = default;
};

// What a GIF is being made with, as the GIF writer knows it.
struct ZGGIFCreationInfo
{
    qsizetype textOverlayCount = 0;
    // The picture file of every image overlay, in overlay order (index 0 on top).
    QStringList stickerPaths;
    // The selected filter's index in the catalogue; the largest qint64 when none is.
    qint64 filterIndex = std::numeric_limits<qint64>::max();
    QSizeF frameSize;
    ZGFrameMode frameMode = ZGFrameModeDelay;
    bool optimized = false;
    ZGSeqType seqType = ZGSeqTypeNormal;
};

// The GIF creation report's events in sending order: "HasText", "HasSticker", one
// "Sticker" per image overlay (its file name without extension), "Sticker" with the
// filter index, "Size" as "{w, h}", "Orientation", "Frame Mode", "Quality", "Sequence".
QList<ZGAnalyticsEvent> ZGGIFCreationEvents(const ZGGIFCreationInfo &info);

// Sends events as one batch: clearEvent, each event with value 1 and no label, postEvent.
void ZGTrackEvents(const QList<ZGAnalyticsEvent> &events,
                   GAObject *client = GAObject::defaultObject());

// Sent each time a new GIF starts being written.
void ZGTrackInfoWhenCreateGIF(const ZGGIFCreationInfo &info,
                              GAObject *client = GAObject::defaultObject());

// An "AddType" event with one of the kGAAdd… actions.
void ZGTrackAddType(const QString &action, GAObject *client = GAObject::defaultObject());

// An "Export" event with one of the kGAExport… kinds. The export sheet marks the
// project saved after it: a delivered GIF counts as saved.
void ZGTrackExportType(const QString &kind, GAObject *client = GAObject::defaultObject());

// Whether the user lets usage reports go out: the "kSendUsageStatistics"
// preference, always off while the environment has DO_NOT_TRACK=1.
bool ZGUsageReportsAllowed(const ZGUserDefaults &defaults);
// True when DO_NOT_TRACK=1 turns the reports off whatever the preference says.
bool ZGDoNotTrackRequested();
// Brings the shared client in line with ZGUsageReportsAllowed at once.
void ZGApplyUsageReportsPreference(ZGUserDefaults &defaults);

// The launch report: makes the shared client with the bundle's "GATrackingID", sends
// the page view of "GAPageHost" at once, and the "SystemVersion" event with
// systemVersion (major.minor.patch) the first time this user runs on that version,
// recorded in defaults under the version text. While usage reports are not allowed
// the client is made disabled and nothing is sent or recorded. Answers the shared client (nullptr
// without an application object).
GAObject *ZGTrackLaunch(const QString &systemVersion, ZGUserDefaults &defaults);
