// The single-instance socket within one process: a start that finds nobody
// listening becomes the instance, also over a socket file left by a crash; a start
// that finds a listener hands its arguments over.
#include "Platform/ZGSingleInstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <cstring>
#include <future>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QString socketName(const char *name)
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QLatin1Char('/') + QLatin1String(name);
}

// A socket file nobody listens on, as a crashed instance leaves it.
bool makeStaleSocket(const QString &path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    std::memcpy(address.sun_path, native.constData(), std::min<size_t>(native.size(), sizeof(address.sun_path) - 1));
    const bool bound = bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0 && listen(fd, 1) == 0;
    close(fd);
    return bound && QFile::exists(path);
}

TEST(ZGSingleInstance, DefaultNameIsPerUserInTheRuntimeFolder)
{
    const QString name = ZGSingleInstance::defaultServerName();
    EXPECT_TRUE(name.startsWith(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)));
    EXPECT_TRUE(name.contains(QString::number(getuid())));
}

TEST(ZGSingleInstance, StaleSocketIsTakenOver)
{
    const QString name = socketName("stale.socket");
    ASSERT_TRUE(makeStaleSocket(name));
    ZGSingleInstance instance(name);
    QDeadlineTimer deadline(3000);
    EXPECT_FALSE(instance.handOverOrListen({QStringLiteral("file:///x.png")}));
    EXPECT_FALSE(deadline.hasExpired()) << "a stale socket must not hold the start up";
    EXPECT_TRUE(instance.isListening());
    QLocalSocket probe;
    probe.connectToServer(name);
    EXPECT_TRUE(probe.waitForConnected(1000));
}

TEST(ZGSingleInstance, LaterStartHandsItsArgumentsOver)
{
    const QString name = socketName("handover.socket");
    ZGSingleInstance first(name);
    ASSERT_FALSE(first.handOverOrListen({}));
    QList<QStringList> received;
    QObject::connect(&first, &ZGSingleInstance::argumentsReceived,
                     [&received](const QStringList &arguments) { received.append(arguments); });

    const QStringList arguments{QStringLiteral("file:///tmp/a%20b.png"), QStringLiteral("loopsmith://tumblr-authorize?x=1")};
    // The later start blocks while it hands over, so it runs on its own thread here.
    auto later = std::async(std::launch::async, [&] { return ZGSingleInstance(name).handOverOrListen(arguments); });
    QDeadlineTimer deadline(5000);
    while ((received.isEmpty() || later.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
           && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(later.get());
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0], arguments);
}

} // namespace
