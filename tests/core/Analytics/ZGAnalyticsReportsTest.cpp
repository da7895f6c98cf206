/*
 * Tests the report helpers built on GAObject. ZGGIFCreationEvents turns a ZGGIFCreationInfo into a
 * list of category and action events. ZGTrackInfoWhenCreateGIF and the Track helpers send events
 * through a client to a recording ZGCollectServer, and ZGTrackLaunch creates the process-wide
 * client from the loaded bundle info. Whether reports go out follows the send-usage preference in
 * ZGUserDefaults, which DO_NOT_TRACK=1 overrides; ZGApplyUsageReportsPreference applies it to the
 * client. The shared-client test changes process-wide state, so it reloads the built-in bundle
 * info at its end.
 */
#include "Analytics/ZGAnalyticsReports.h"
#include "Platform/ZGPreferences.h"
#include "Platform/ZGBundleInfo.h"
#include "Platform/ZGUserDefaults.h"
#include "ZGCollectServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Events = QList<ZGAnalyticsEvent>;

// Reads each recorded request from index from onward as its ec and ea fields, the category and the
// action.
QList<ZGAnalyticsEvent> received(const ZGCollectServer &server, qsizetype from = 0)
{
    QList<ZGAnalyticsEvent> out;
    for (const ZGRecordedRequest &r : server.requests().mid(from))
        out.append({r.field("ec"), r.field("ea")});
    return out;
}

TEST(ZGAnalyticsReports, GIFCreationEventsFollowTheProjectSettings)
{
    ZGGIFCreationInfo example;
    example.textOverlayCount = 1;
    example.stickerPaths = {"/stickers/star.png", "/stickers/heart.png"};
    example.filterIndex = 3;
    example.frameSize = {640, 480};
    example.frameMode = ZGFrameModeFPS;
    example.optimized = true;
    example.seqType = ZGSeqTypeNormal;

    ZGGIFCreationInfo bare;
    // A fractional width is kept in the Size event: {240.5, 360}. Since width is below height, the
    // orientation is Portrait.
    bare.frameSize = {240.5, 360};
    bare.seqType = ZGSeqTypeReverse;

    ZGGIFCreationInfo square;
    square.textOverlayCount = 4;
    // Sticker names are the file name without its folder and last extension, so my.old.star.gif
    // gives my.old.star; a null path gives an empty name. Any text count above zero, here 4, reads
    // "1".
    square.stickerPaths = {"/s/my.old.star.gif", QString()};
    square.filterIndex = 0;
    square.frameSize = {500, 500};

    const struct
    {
        const char *name;
        ZGGIFCreationInfo info;
        Events expected;
    } cases[] = {
        {"text, two stickers, filter 3, landscape, frame rate, optimized",
         example,
         {{"HasText", "1"}, {"HasSticker", "1"}, {"Sticker", "star"}, {"Sticker", "heart"},
          {"Sticker", "3"}, {"Size", "{640, 480}"}, {"Orientation", "Landscape"},
          {"Frame Mode", "Auto"}, {"Quality", "Optimized"}, {"Sequence", "Normal"}}},
        {"no overlays, no filter, portrait, reverse",
         bare,
         {{"HasText", "0"}, {"HasSticker", "0"}, {"Sticker", "9223372036854775807"},
          {"Size", "{240.5, 360}"}, {"Orientation", "Portrait"}, {"Frame Mode", "Normal"},
          {"Quality", "No Optimized"}, {"Sequence", "Reverse"}}},
        {"a square is portrait; a sticker without a file has no name",
         square,
         {{"HasText", "1"}, {"HasSticker", "1"}, {"Sticker", "my.old.star"}, {"Sticker", QString()},
          {"Sticker", "0"}, {"Size", "{500, 500}"}, {"Orientation", "Portrait"},
          {"Frame Mode", "Normal"}, {"Quality", "No Optimized"}, {"Sequence", "Normal"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Events events = ZGGIFCreationEvents(c.info);
        EXPECT_EQ(events, c.expected);
        // One event per sticker plus eight.
        EXPECT_EQ(events.size(), 8 + c.info.stickerPaths.size());
    }
}

class ZGAnalyticsReportsSending : public testing::Test
{
protected:
    void SetUp() override
    {
        client.setTrackerID("UA-TEST-2");
        client.setCollectURL(server.url());
    }

    ZGCollectServer server;
    GAObject client;
};

TEST_F(ZGAnalyticsReportsSending, CreationReportClearsEarlierEventsAndSendsOneRequestEach)
{
    // A stale event is queued before the report. It must not be sent, because the creation report
    // clears the queue first.
    client.trackEventType("Stale", "queued before", QString(), 1);
    ZGGIFCreationInfo info;
    info.stickerPaths = {"/stickers/a&b=c.png"};
    info.filterIndex = 2;
    info.frameSize = {360, 240};
    const Events expected = ZGGIFCreationEvents(info);
    // One sticker plus the eight fixed events gives nine.
    ASSERT_EQ(expected.size(), 9);

    ZGTrackInfoWhenCreateGIF(info, &client);
    ASSERT_TRUE(server.waitForRequests(9));
    EXPECT_EQ(received(server), expected);
    // The sticker's name keeps its & and = through the form encoding, so the third event reads
    // a&b=c.
    EXPECT_EQ(received(server).at(2).action, "a&b=c");
    for (const ZGRecordedRequest &r : server.requests()) {
        EXPECT_EQ(r.field("el"), "(null)");
        EXPECT_EQ(r.field("ev"), "1");
    }

    // The single-event helpers send at once, one request each, in call order.
    ZGTrackExportType(kGAExportSave, &client);
    ZGTrackAddType(kGADragAndDropPhotos, &client);
    ASSERT_TRUE(server.waitForRequests(11));
    EXPECT_EQ(received(server, 9),
              (Events{{"Export", "Save"}, {"AddType", "Drag and Drop Photos"}}));
}

// The shared client exists once per process, so its whole life is one test.
TEST(ZGAnalyticsReportsShared, LaunchMakesTheClientOnceAndReportsEachSystemVersionOnce)
{
    ZGCollectServer server;
    QTemporaryDir dir;
    // A bundle description with its own tracking ID, page host, and a collect URL pointing at the
    // local server.
    QJsonObject info = QJsonObject::fromVariantMap({
        {"CFBundleName", "Loopsmith"},
        {"CFBundleShortVersionString", "0.1.0"},
        {"GATrackingID", "UA-FIRST"},
        {"GAPageHost", "pages.test"},
        {"GACollectURL", server.url().toString()},
        {"ZGApplicationID", "5f3c1a9e0b7d4c28a6e1f49d2b8c7a10"},
    });
    QFile file(dir.filePath("Info.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(info).toJson());
    file.close();
    ASSERT_TRUE(ZGLoadBundleInfo(file.fileName()));
    ZGUserDefaults defaults(dir.filePath("prefs.ini"));

    // Before launch there is no client, and reports are dropped.
    ASSERT_EQ(GAObject::defaultObject(), nullptr);
    // These calls come before the client exists and must be lost: the first request the server
    // sees is the launch page view.
    ZGTrackAddType(kGAAddPhoto);
    ZGTrackExportType(kGAExportTumblr);

    // Launch creates the shared client and sends a page view to the bundle's GAPageHost under the
    // bundle's tracking ID. It then sends a SystemVersion event and records that version as
    // reported, under its own key in defaults.
    GAObject *client = ZGTrackLaunch("12.4.0", defaults);
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(GAObject::defaultObject(), client);
    ASSERT_TRUE(server.waitForRequests(2));
    EXPECT_EQ(server.requests().at(0).field("t"), "pageview");
    EXPECT_EQ(server.requests().at(0).field("dh"), "http://pages.test/");
    EXPECT_EQ(server.requests().at(0).field("tid"), "UA-FIRST");
    EXPECT_EQ(received(server, 1), (Events{{"SystemVersion", "12.4.0"}}));
    EXPECT_TRUE(defaults.boolForKey("12.4.0"));

    // A second identifier is ignored, and a version already reported is not sent again.
    EXPECT_EQ(GAObject::initializeGATrackerWithID("UA-SECOND"), client);
    EXPECT_EQ(ZGTrackLaunch("12.4.0", defaults), client);
    ZGTrackAddType(kGAAddVideo);
    ASSERT_TRUE(server.waitForRequests(4));
    // The second launch sends another page view but no SystemVersion event, so the next request is
    // the Add Video event.
    EXPECT_EQ(server.requests().at(2).field("t"), "pageview");
    EXPECT_EQ(server.requests().at(2).field("tid"), "UA-FIRST");
    EXPECT_EQ(received(server, 3), (Events{{"AddType", "Add Video"}}));

    // The user turns reports off: nothing more goes out, at once, and a new system
    // version is neither sent nor recorded as reported.
    defaults.setBool(false, kSendUsageStatistics);
    ZGApplyUsageReportsPreference(defaults);
    EXPECT_FALSE(client->isEnabled());
    ZGTrackAddType(kGAAddPhoto);
    EXPECT_EQ(ZGTrackLaunch("13.0.0", defaults), client);
    // No fifth request may arrive during the short wait.
    EXPECT_FALSE(server.waitForRequests(5, 300));
    EXPECT_FALSE(defaults.boolForKey("13.0.0"));

    // DO_NOT_TRACK=1 wins over the preference; without it the preference holds again.
    defaults.setBool(true, kSendUsageStatistics);
    qputenv("DO_NOT_TRACK", "1");
    ZGApplyUsageReportsPreference(defaults);
    ZGTrackAddType(kGAAddPhoto);
    EXPECT_FALSE(server.waitForRequests(5, 300));
    qunsetenv("DO_NOT_TRACK");
    ZGApplyUsageReportsPreference(defaults);
    ZGTrackAddType(kGADragAndDropVideo);
    ASSERT_TRUE(server.waitForRequests(5));
    EXPECT_EQ(received(server, 4), (Events{{"AddType", "Drag and Drop Video"}}));

    // Reloads the built-in Info.json resource so later tests see the normal bundle info.
    ASSERT_TRUE(ZGLoadBundleInfo(":/Info.json"));
}

TEST(ZGAnalyticsReports, UsageReportsFollowThePreferenceAndDoNotTrack)
{
    QTemporaryDir dir;
    ZGUserDefaults defaults(dir.filePath("prefs.ini"));
    struct Case
    {
        const char *name;
        QVariant preference; // invalid: unset and not registered
        const char *doNotTrack; // nullptr: not in the environment
        bool allowed;
    };
    const Case cases[] = {
        {"unset sends, as by default", QVariant(), nullptr, true},
        {"turned off", false, nullptr, false},
        {"turned on", true, nullptr, true},
        {"DO_NOT_TRACK=1 overrides", true, "1", false},
        {"DO_NOT_TRACK=0 does not", true, "0", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets or removes the stored preference and sets or clears DO_NOT_TRACK, so no
        // case depends on the one before it.
        if (c.preference.isValid())
            defaults.setBool(c.preference.toBool(), kSendUsageStatistics);
        else
            defaults.removeObjectForKey(kSendUsageStatistics);
        if (c.doNotTrack)
            qputenv("DO_NOT_TRACK", c.doNotTrack);
        else
            qunsetenv("DO_NOT_TRACK");
        EXPECT_EQ(ZGUsageReportsAllowed(defaults), c.allowed);
    }
    qunsetenv("DO_NOT_TRACK");
    // With no stored value and nothing registered, reports were allowed. After ZGRegisterDefaults,
    // removing the stored value falls back to the registered default, which also allows them.
    ZGRegisterDefaults(&defaults);
    defaults.removeObjectForKey(kSendUsageStatistics);
    EXPECT_TRUE(ZGUsageReportsAllowed(defaults)) << "the registered default sends";
}

} // namespace
