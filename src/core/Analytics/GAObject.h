#pragma once

#include <atomic>
#include <QByteArray>
#include <QList>
#include <functional>
#include <QObject>
#include <QString>
#include <QUrl>
#include <deque>
#include <memory>

class QNetworkAccessManager;

// The client of the web measurement service (Measurement Protocol version 1). It
// builds each hit as a form-encoded text and POSTs it to the collection endpoint;
// answers and failures are ignored, nothing is retried or kept across launches.
//
// Hits are queued by trackEventType and sent by postEvent; callers run clearEvent,
// then one or more trackEventType, then postEvent (postEvent keeps the queue, so
// skipping clearEvent sends the earlier hits again). The tracking calls may come
// from any thread: each is handed to the client's own thread, in the order asked,
// and works there, so the queue needs no lock and the caller never blocks. The
// settings and eventArray belong to the client's thread.
class GAObject : public QObject
{
    Q_OBJECT
public:
    // Makes the shared client with a tracking identifier the first time; later calls
    // keep the first client and its identifier. The client belongs to the application
    // object and lives on its thread; without an application object nothing is made.
    static GAObject *initializeGATrackerWithID(const QString &trackerID);
    // The shared client; nullptr until initializeGATrackerWithID made it.
    static GAObject *defaultObject();

    // A client with no tracking identifier, the client identifier of this machine and
    // the collection endpoint of the bundle information ("GACollectURL").
    explicit GAObject(QObject *parent = nullptr);
    ~GAObject() override;

    // A disabled client sends nothing and drops the hits still waiting to go out.
    void setEnabled(bool enabled);
    bool isEnabled() const;

    QString trackerID() const;
    void setTrackerID(const QString &trackerID);
    // The client identifier sent as "cid", read once when the client is made.
    QString clientID() const;
    QUrl collectURL() const;
    void setCollectURL(const QUrl &url);

    // This machine's client identifier (see ZGClientIdentifier).
    static QString GetHardwareUUID();

    // Sends a page view of the site host at once; the event queue is not involved.
    void startTrackPage(const QString &host);
    // Queues one event hit; a null label or action is reported as "(null)".
    void trackEventType(const QString &category, const QString &action, const QString &label,
                        int value);
    void clearEvent();
    // Sends every queued hit as its own request, in queue order; the queue is kept.
    void postEvent();
    // The queued hits' texts.
    QList<QByteArray> eventArray() const;

private:
    struct Outgoing
    {
        QUrl url;
        QByteArray body;
    };

    // Runs work on the client's thread (at once when called there).
    void onClientThread(std::function<void()> work);
    void send(const QList<QByteArray> &bodies);
    void enqueue(const QList<Outgoing> &hits);
    void sendNext();

    QString m_trackerID;
    const QString m_UUID;
    QUrl m_collectURL;
    QList<QByteArray> m_eventArray;
    // Read by callers on any thread; the preference is switched on the UI thread.
    std::atomic<bool> m_enabled = true;

    // Owned by the client's thread only.
    std::unique_ptr<QNetworkAccessManager> m_manager;
    std::deque<Outgoing> m_outbox;
    bool m_sending = false;
};
