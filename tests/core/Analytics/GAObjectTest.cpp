/*
 * Tests GAObject, a client that posts hits to a collect URL, against ZGCollectServer, a local
 * server that records each request's headers, body and form fields. A page view is posted at once.
 * Tracked events wait in a queue until postEvent sends each one as its own request. The tests
 * check the exact form body, field order and encoding, that failed deliveries are dropped, and
 * that calls from another thread go out without Qt warnings.
 */
#include "Analytics/GAObject.h"
#include "ZGCollectServer.h"

#include <QSysInfo>
#include <QTcpServer>
#include <QtConcurrent>
#include <gtest/gtest.h>

namespace {

// Collects the messages caught by recordWarning while it is installed; the test that uses it
// clears it first.
QStringList g_warnings;

void recordWarning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Keeps every message type except debug and info.
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings.append(message);
}

class GAObjectTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Each test points a fresh client at its own recording server.
        client.setTrackerID("UA-TEST-1");
        client.setCollectURL(server.url());
    }

    // The hit text of an event as the service must receive it.
    QByteArray eventBody(const QByteArray &category, const QByteArray &action, int value = 1)
    {
        // Events here have no label, so el carries %28null%29, the percent-encoded form of
        // "(null)", and ev carries the given value.
        return "v=1&tid=UA-TEST-1&cid=" + client.clientID().toLatin1() + "&t=event&ec=" + category
               + "&ea=" + action + "&el=%28null%29&ev=" + QByteArray::number(value);
    }

    QList<QByteArray> bodies() const
    {
        QList<QByteArray> out;
        for (const ZGRecordedRequest &r : server.requests())
            out.append(r.body);
        return out;
    }

    ZGCollectServer server;
    GAObject client;
};

TEST_F(GAObjectTest, PageViewIsPostedAtOnceAsAFormWithItsHeaders)
{
    // The client ID is 32 characters long.
    ASSERT_EQ(client.clientID().size(), 32);
    client.startTrackPage("loopsmith.org");
    ASSERT_TRUE(server.waitForRequests(1));

    const ZGRecordedRequest &r = server.requests().first();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/collect");
    EXPECT_EQ(r.headers.value("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(r.headers.value("content-length"), QByteArray::number(r.body.size()));
    EXPECT_EQ(r.headers.value("user-agent"), "Loopsmith/0.1.0");
    EXPECT_EQ(r.body, "v=1&tid=UA-TEST-1&cid=" + client.clientID().toLatin1()
                          + "&t=pageview&dh=http%3A%2F%2Floopsmith.org%2F&dp=%2Fhome&dt=homepage&fl="
                          + QUrl::toPercentEncoding(QSysInfo::productVersion()));
    EXPECT_EQ(r.field("dh"), "http://loopsmith.org/");
    // A page view is sent, not queued, so the event queue stays empty.
    EXPECT_TRUE(client.eventArray().isEmpty());
}

TEST_F(GAObjectTest, EventsWaitForPostEventAndArriveInQueueOrder)
{
    client.trackEventType("AddType", "Add Photo", QString(), 1);
    client.trackEventType("Export", "Save", QString(), 7);
    // Sends are delivered in order, so a page view sent now arrives first only when
    // queueing the events sent nothing.
    client.startTrackPage("loopsmith.org");
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(server.requests().first().field("t"), "pageview");

    // Both queued events go out, one request each, in the order they were tracked.
    client.postEvent();
    ASSERT_TRUE(server.waitForRequests(3));
    EXPECT_EQ(bodies().mid(1), (QList<QByteArray>{eventBody("AddType", "Add%20Photo"),
                                                 eventBody("Export", "Save", 7)}));
}

TEST_F(GAObjectTest, PostEventKeepsTheQueueAndAnEmptyQueueSendsNothing)
{
    client.trackEventType("Export", "Email", QString(), 1);
    client.postEvent();
    // Posting twice sends the one queued event twice, so postEvent leaves the queue as it was.
    client.postEvent();
    ASSERT_TRUE(server.waitForRequests(2));
    EXPECT_EQ(bodies(), QList<QByteArray>(2, eventBody("Export", "Email")));

    client.clearEvent();
    client.postEvent();
    // After clearEvent the post sends nothing, so the page view arrives as the third request
    // rather than the fourth.
    client.startTrackPage("loopsmith.org");
    ASSERT_TRUE(server.waitForRequests(3));
    EXPECT_EQ(server.requests().at(2).field("t"), "pageview");
}

// Values are percent-encoded: whatever a sticker or tracker is called, the service
// decodes exactly the fields that were sent, with exactly the values given.
TEST_F(GAObjectTest, ValuesSurviveTheFormEncodingUnchanged)
{
    // "%41&ev=9" must neither be decoded twice nor split into an extra ev field, and non-ASCII
    // text and line breaks must arrive unchanged.
    const QStringList values = {"a&b=c", "x+y z", "100%", "ünïcødé ✓", "line\nbreak", "",
                                "(null)", "%41&ev=9"};
    // A tracker ID holding & and = must still arrive as a single tid field.
    client.setTrackerID("UA&tid=X");
    for (const QString &value : values)
        client.trackEventType(value, value, value, -3);
    client.trackEventType("AddType", QString(), QString(), 1);
    client.postEvent();
    ASSERT_TRUE(server.waitForRequests(values.size() + 1));

    // Every request must carry exactly these field names in this order, so no value can add or
    // split a field.
    const QStringList names = {"v", "tid", "cid", "t", "ec", "ea", "el", "ev"};
    for (qsizetype i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(values[i].toStdString());
        const ZGRecordedRequest &r = server.requests().at(i);
        QStringList seen;
        for (const auto &[name, value] : r.fields())
            seen.append(name);
        EXPECT_EQ(seen, names);
        EXPECT_EQ(r.field("tid"), "UA&tid=X");
        EXPECT_EQ(r.field("ec"), values[i]);
        EXPECT_EQ(r.field("ea"), values[i]);
        EXPECT_EQ(r.field("el"), values[i]);
        EXPECT_EQ(r.field("ev"), "-3");
    }
    // A missing action still sends, reading (null).
    EXPECT_EQ(server.requests().last().field("ea"), "(null)");
}

TEST_F(GAObjectTest, FailedDeliveriesAreDroppedSilentlyWithoutHoldingUpLaterHits)
{
    // Binding a port and then closing it gives an address that refuses connections.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QUrl refused(QStringLiteral("http://127.0.0.1:%1/collect").arg(closed.serverPort()));
    closed.close();

    client.setCollectURL(refused);
    client.startTrackPage("refused.test");
    client.setCollectURL(QUrl("not a web address"));
    client.startTrackPage("invalid.test");
    client.setCollectURL(server.url());
    client.startTrackPage("delivered.test");
    // Only the third page view reaches the server. The refused and invalid ones neither arrive
    // later nor delay it.
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(server.requests().first().field("dh"), "http://delivered.test/");
}

TEST_F(GAObjectTest, CallsFromAWorkerThreadAreSentByTheClientsThread)
{
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
    // The client is used from a pool thread. waitForFinished only waits for the worker, so the
    // request is awaited on the server afterwards.
    QtConcurrent::run([this] {
        client.clearEvent();
        client.trackEventType("AddType", "Add Video", QString(), 1);
        client.postEvent();
    }).waitForFinished();
    ASSERT_TRUE(server.waitForRequests(1));
    // The handler is restored only after the request has arrived, so warnings logged while sending
    // are caught too.
    qInstallMessageHandler(previous);
    EXPECT_EQ(server.requests().first().body, eventBody("AddType", "Add%20Video"));
    // Network objects made on the wrong thread would have complained.
    EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join('\n').toStdString();
}

} // namespace
