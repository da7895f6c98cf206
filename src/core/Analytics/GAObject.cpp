#include "GAObject.h"

#include "Analytics/ZGClientIdentifier.h"
#include "Platform/ZGBundleInfo.h"
#include "Platform/ZGUserDefaults.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSysInfo>
#include <mutex>

namespace {

std::mutex g_sharedMutex;
QPointer<GAObject> g_shared;

// Hits waiting for delivery beyond this are dropped: when the service cannot be
// reached, hits are lost rather than piling up.
constexpr std::size_t kMaxOutgoing = 100;
// A stalled request ends after this long, so it cannot hold up the hits behind it.
constexpr int kTransferTimeoutMs = 15000;

// Every value is percent-encoded, so a sticker named "a&b=c" stays one value instead
// of adding fields to the hit. A missing value reads "(null)".
QByteArray encoded(const QString &value)
{
    return QUrl::toPercentEncoding(value.isNull() ? QStringLiteral("(null)") : value);
}

QString orNull(const QString &value)
{
    return value.isNull() ? QStringLiteral("(null)") : value;
}

bool isWebURL(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty()
           && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

} // namespace

GAObject *GAObject::initializeGATrackerWithID(const QString &trackerID)
{
    const std::lock_guard lock(g_sharedMutex);
    if (g_shared)
        return g_shared;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    auto client = std::make_unique<GAObject>();
    client->setTrackerID(trackerID);
    if (client->thread() != app->thread())
        client->moveToThread(app->thread());
    // The application object owns the client from here on; it lives as long as the app.
    client->setParent(app);
    g_shared = client.release();
    // It goes first when the application shuts down, while Qt's network thread still
    // runs: a request still in flight is then torn down instead of left behind.
    qAddPostRoutine([] { delete g_shared.data(); });
    return g_shared;
}

GAObject *GAObject::defaultObject()
{
    const std::lock_guard lock(g_sharedMutex);
    return g_shared;
}

GAObject::GAObject(QObject *parent)
    : QObject(parent)
    , m_UUID(GetHardwareUUID())
    , m_collectURL(ZGBundleInfoValue(QStringLiteral("GACollectURL")))
{
}

GAObject::~GAObject()
{
    // Replies still running must not call back into a half-destroyed client.
    if (m_manager) {
        for (QNetworkReply *reply : m_manager->findChildren<QNetworkReply *>())
            reply->disconnect(this);
    }
}

void GAObject::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled)
        QMetaObject::invokeMethod(this, [this] { m_outbox.clear(); }, Qt::AutoConnection);
}

bool GAObject::isEnabled() const
{
    return m_enabled;
}

QString GAObject::trackerID() const
{
    return m_trackerID;
}

void GAObject::setTrackerID(const QString &trackerID)
{
    m_trackerID = trackerID;
}

QString GAObject::clientID() const
{
    return m_UUID;
}

QUrl GAObject::collectURL() const
{
    return m_collectURL;
}

void GAObject::setCollectURL(const QUrl &url)
{
    m_collectURL = url;
}

QString GAObject::GetHardwareUUID()
{
    return ZGClientIdentifier(QStringLiteral("/etc/machine-id"),
                              ZGUserDefaults::standardUserDefaults());
}

void GAObject::onClientThread(std::function<void()> work)
{
    QMetaObject::invokeMethod(this, std::move(work), Qt::AutoConnection);
}

void GAObject::startTrackPage(const QString &host)
{
    onClientThread([this, host] {
        const QByteArray hit = "v=1&tid=" + encoded(trackerID()) + "&cid=" + encoded(m_UUID)
                               + "&t=pageview&dh=" + encoded("http://" + orNull(host) + "/")
                               + "&dp=" + encoded(QStringLiteral("/home")) + "&dt=homepage&fl="
                               + encoded(QSysInfo::productVersion());
        send({hit});
    });
}

void GAObject::trackEventType(const QString &category, const QString &action,
                              const QString &label, int value)
{
    onClientThread([=, this] {
        const QByteArray hit = "v=" + QByteArray::number(1) + "&tid=" + encoded(trackerID())
                               + "&cid=" + encoded(m_UUID) + "&t=" + encoded(QStringLiteral("event"))
                               + "&ec=" + encoded(category) + "&ea=" + encoded(action)
                               + "&el=" + encoded(label) + "&ev=" + QByteArray::number(value);
        m_eventArray.append(hit);
    });
}

void GAObject::clearEvent()
{
    onClientThread([this] { m_eventArray.clear(); });
}

void GAObject::postEvent()
{
    onClientThread([this] { send(m_eventArray); });
}

QList<QByteArray> GAObject::eventArray() const
{
    return m_eventArray;
}

void GAObject::send(const QList<QByteArray> &bodies)
{
    if (bodies.isEmpty() || !isEnabled())
        return;
    const QUrl url = collectURL();
    QList<Outgoing> hits;
    for (const QByteArray &body : bodies)
        hits.append({url, body});
    enqueue(hits);
}

void GAObject::enqueue(const QList<Outgoing> &hits)
{
    for (const Outgoing &hit : hits) {
        if (m_outbox.size() < kMaxOutgoing)
            m_outbox.push_back(hit);
    }
    sendNext();
}

// One request at a time, so the service receives the hits in the order they were sent.
void GAObject::sendNext()
{
    while (!m_sending && !m_outbox.empty() && isEnabled()) {
        const Outgoing hit = m_outbox.front();
        m_outbox.pop_front();
        if (!isWebURL(hit.url))
            continue;
        if (!m_manager) {
            m_manager = std::make_unique<QNetworkAccessManager>();
            m_manager->setAutoDeleteReplies(true);
            m_manager->setTransferTimeout(kTransferTimeoutMs);
        }
        QNetworkRequest request(hit.url);
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QStringLiteral("application/x-www-form-urlencoded"));
        request.setHeader(QNetworkRequest::ContentLengthHeader, hit.body.size());
        request.setHeader(QNetworkRequest::UserAgentHeader,
                          ZGBundleInfoValue(QStringLiteral("CFBundleName")) + "/"
                              + ZGBundleInfoValue(QStringLiteral("CFBundleShortVersionString")));
        QNetworkReply *reply = m_manager->post(request, hit.body);
        m_sending = true;
        // The answer, and any failure, is ignored: the hit is simply done.
        connect(reply, &QNetworkReply::finished, this, [this] {
            m_sending = false;
            sendNext();
        });
    }
}
