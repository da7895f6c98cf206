#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

// Hands a GIF to the user's mail program through xdg-email: a new message with a
// subject, a body, an empty address line and the GIF attached.
class ZGMailHandOver : public QObject
{
    Q_OBJECT

public:
    enum class Result {
        HandedOver,  // xdg-email ended without error
        StillRunning, // it has not ended within the time limit: the mail program runs in front
        Failed       // no xdg-email, or it failed (no mail program set up)
    };

    static constexpr int kDefaultTimeLimitMs = 20000;

    explicit ZGMailHandOver(QObject *parent = nullptr);

    // The arguments given to xdg-email.
    static QStringList arguments(const QString &subject, const QString &body, const QString &attachment);

    // Starts xdg-email (found on PATH) without blocking; done is called once.
    void send(const QString &subject, const QString &body, const QString &attachment,
              std::function<void(Result)> done);
    void setTimeLimit(int milliseconds) { m_timeLimitMs = milliseconds; }

private:
    int m_timeLimitMs = kDefaultTimeLimitMs;
};
