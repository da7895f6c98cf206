// One running application per user, between real processes: a later start hands
// its files (made absolute where it was started) and addresses over and ends; a
// socket left by a crashed instance is taken over by the next start.
#include "ZGTestMain.h"

#include "Platform/ZGSingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class TestSingleInstance : public QObject
{
    Q_OBJECT

private:
    static int runApp(const QStringList &arguments, const QString &folder = QString())
    {
        QProcess app;
        if (!folder.isEmpty())
            app.setWorkingDirectory(folder);
        app.start(QStringLiteral(LOOPSMITH_APP_PATH), arguments);
        if (!app.waitForFinished(15000)) {
            app.kill();
            app.waitForFinished();
            return -1;
        }
        return app.exitStatus() == QProcess::NormalExit ? app.exitCode() : -1;
    }

private slots:
    void laterStartHandsFilesAndURLsOver()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QDir().mkpath(folder.filePath("shots"));
        ZGSingleInstance running;
        QVERIFY(!running.handOverOrListen({}));
        QSignalSpy received(&running, &ZGSingleInstance::argumentsReceived);

        QElapsedTimer timer;
        timer.start();
        QCOMPARE(runApp({"shots/a b.png", "loopsmith://tumblr-authorize?oauth_token=t&oauth_verifier=v"}, folder.path()),
                 0);
        QTRY_COMPARE(received.size(), 1);
        const QStringList arguments = received[0][0].toStringList();
        QCOMPARE(arguments.size(), 2);
        QCOMPARE(QUrl(arguments[0]), QUrl::fromLocalFile(folder.filePath("shots/a b.png")));
        QCOMPARE(QUrl(arguments[1]), QUrl("loopsmith://tumblr-authorize?oauth_token=t&oauth_verifier=v"));

        // A start without arguments is passed on too (the window comes forward).
        QCOMPARE(runApp({}), 0);
        QTRY_COMPARE(received.size(), 2);
        QVERIFY(received[1][0].toStringList().isEmpty());
    }

    // A crashed instance left its socket file: the next start takes it over and
    // later starts hand over to that one.
    void staleSocketIsTakenOver()
    {
        const QString name = ZGSingleInstance::defaultServerName();
        QLocalServer::removeServer(name);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray native = QFile::encodeName(name);
        QVERIFY(size_t(native.size()) < sizeof(address.sun_path));
        memcpy(address.sun_path, native.constData(), native.size());
        QVERIFY(bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0);
        close(fd);
        QVERIFY(QFile::exists(name));

        QProcess first;
        first.start(QStringLiteral(LOOPSMITH_APP_PATH), {});
        QVERIFY(first.waitForStarted());
        QVERIFY(QTest::qWaitFor(
            [&] {
                QLocalSocket probe;
                probe.connectToServer(name);
                return probe.waitForConnected(100);
            },
            15000));
        QCOMPARE(runApp({}), 0);
        QCOMPARE(first.state(), QProcess::Running);
        first.kill();
        first.waitForFinished();
    }
};

ZG_TEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
