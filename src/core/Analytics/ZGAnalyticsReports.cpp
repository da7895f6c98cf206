/*
 * Turns what the application does into usage-report events and sends them through a GAObject.
 * ZGGIFCreationEvents builds the list for a GIF, and ZGTrackEvents sends any list as one batch:
 * clear the client's queue, queue each event, post. ZGTrackLaunch makes the shared client, applies
 * the user's choice, then sends the page view and, once per system version, a version event.
 * Whether anything goes out depends on DO_NOT_TRACK and the kSendUsageStatistics preference,
 * checked in ZGUsageReportsAllowed.
 */
#include "ZGAnalyticsReports.h"

#include "Platform/ZGBundleInfo.h"
#include "Platform/ZGPreferences.h"
#include "Platform/ZGUserDefaults.h"

#include <QFileInfo>
#include <QLocale>

namespace {

// Numbers in their shortest form: 640 rather than 640.000000, 360.5 as it is.
QString shortest(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// The file name without its last extension; none when the overlay has no file.
QString stickerName(const QString &path)
{
    if (path.isEmpty())
        return {};
    // completeBaseName drops the folder and only the last extension, so "/stickers/cat.big.png"
    // reports "cat.big".
    return QFileInfo(path).completeBaseName();
}

} // namespace

QList<ZGAnalyticsEvent> ZGGIFCreationEvents(const ZGGIFCreationInfo &info)
{
    const QString sticker = QStringLiteral("Sticker");
    QList<ZGAnalyticsEvent> events;
    // The bool becomes the int 1 or 0, so the action reads "1" or "0".
    events.append({QStringLiteral("HasText"), QString::number(info.textOverlayCount > 0)});
    events.append({QStringLiteral("HasSticker"), QString::number(!info.stickerPaths.isEmpty())});
    for (const QString &path : info.stickerPaths)
        events.append({sticker, stickerName(path)});
    // With no filter selected the default index is sent as its number, "9223372036854775807".
    events.append({sticker, QString::number(info.filterIndex)});
    const QSizeF size = info.frameSize;
    // A 640 by 360.5 frame reads "{640, 360.5}".
    events.append({QStringLiteral("Size"),
                   "{" + shortest(size.width()) + ", " + shortest(size.height()) + "}"});
    // Only a strictly wider frame is Landscape; a square frame reports Portrait.
    events.append({QStringLiteral("Orientation"), size.width() > size.height()
                                                      ? QStringLiteral("Landscape")
                                                      : QStringLiteral("Portrait")});
    // Only ZGFrameModeFPS reads "Auto"; every other mode reports "Normal".
    events.append({QStringLiteral("Frame Mode"),
                   info.frameMode == ZGFrameModeFPS ? QStringLiteral("Auto") : QStringLiteral("Normal")});
    events.append({QStringLiteral("Quality"), info.optimized ? QStringLiteral("Optimized")
                                                             : QStringLiteral("No Optimized")});
    // Likewise only ZGSeqTypeReverse reads "Reverse".
    events.append({QStringLiteral("Sequence"),
                   info.seqType == ZGSeqTypeReverse ? QStringLiteral("Reverse") : QStringLiteral("Normal")});
    return events;
}

void ZGTrackEvents(const QList<ZGAnalyticsEvent> &events, GAObject *client)
{
    if (!client)
        return;
    // The queue must be emptied first: postEvent keeps it, so hits of an earlier report would
    // otherwise go out again.
    client->clearEvent();
    for (const ZGAnalyticsEvent &event : events)
        client->trackEventType(event.category, event.action, QString(), 1);
    client->postEvent();
}

void ZGTrackInfoWhenCreateGIF(const ZGGIFCreationInfo &info, GAObject *client)
{
    ZGTrackEvents(ZGGIFCreationEvents(info), client);
}

void ZGTrackAddType(const QString &action, GAObject *client)
{
    ZGTrackEvents({{QStringLiteral("AddType"), action}}, client);
}

void ZGTrackExportType(const QString &kind, GAObject *client)
{
    ZGTrackEvents({{QStringLiteral("Export"), kind}}, client);
}

bool ZGDoNotTrackRequested()
{
    // Blanks around the value are ignored, so " 1\n" counts; "true", "yes" or "0" do not.
    return qEnvironmentVariable("DO_NOT_TRACK").trimmed() == QLatin1String("1");
}

bool ZGUsageReportsAllowed(const ZGUserDefaults &defaults)
{
    if (ZGDoNotTrackRequested())
        return false;
    // A store without the registered defaults sends, as the application does by default.
    const QVariant allowed = defaults.objectForKey(QString::fromLatin1(kSendUsageStatistics));
    // An invalid variant means the key was never stored, which counts as allowed.
    return !allowed.isValid() || allowed.toBool();
}

void ZGApplyUsageReportsPreference(ZGUserDefaults &defaults)
{
    if (GAObject *client = GAObject::defaultObject())
        client->setEnabled(ZGUsageReportsAllowed(defaults));
}

GAObject *ZGTrackLaunch(const QString &systemVersion, ZGUserDefaults &defaults)
{
    GAObject *client =
        GAObject::initializeGATrackerWithID(ZGBundleInfoValue(QStringLiteral("GATrackingID")));
    if (!client)
        return nullptr;
    // The preference is applied before anything is queued, so a client that may not report stops
    // here.
    ZGApplyUsageReportsPreference(defaults);
    if (!client->isEnabled())
        return client;
    client->clearEvent();
    // The page view is sent directly and does not use the event queue cleared above.
    client->startTrackPage(ZGBundleInfoValue(QStringLiteral("GAPageHost")));
    // The version text itself is the key, for example "14.2.1", so each new version is reported
    // once.
    if (!systemVersion.isEmpty() && !defaults.boolForKey(systemVersion)) {
        client->trackEventType(QStringLiteral("SystemVersion"), systemVersion, QString(), 1);
        // Recorded at once, whether or not the hit arrives, since answers from the service are
        // ignored.
        defaults.setBool(true, systemVersion);
    }
    // With no version event queued, postEvent finds an empty queue and sends nothing.
    client->postEvent();
    return client;
}
