/*
 * Asks the file manager on the session D-Bus to show a file selected. When there is no bus, the
 * file is missing or the call fails, it opens the file's folder through QDesktopServices instead.
 * Either way, done runs later on the event loop, never inside this call.
 */
#include "ZGRevealFile.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

namespace {

// A file manager that does not answer in this time counts as missing.
constexpr int kFileManagerTimeoutMs = 5000;

bool openFolderOf(const QString &path)
{
    const QFileInfo info(path);
    // A missing file gives false. absolutePath is the folder holding the file.
    return info.exists() && QDesktopServices::openUrl(QUrl::fromLocalFile(info.absolutePath()));
}

} // namespace

void ZGRevealFile(const QString &path, std::function<void(bool shown)> done)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus or an existing file, the file manager is skipped and only the folder
    // is tried.
    if (!bus.isConnected() || !QFileInfo::exists(path)) {
        // Answered on a later turn of the event loop, like the file manager's answer.
        QTimer::singleShot(0, qApp, [path, done = std::move(done)] { done(openFolderOf(path)); });
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                                       QStringLiteral("/org/freedesktop/FileManager1"),
                                                       QStringLiteral("org.freedesktop.FileManager1"),
                                                       QStringLiteral("ShowItems"));
    // ShowItems takes a list of file URIs and a startup id; the empty string passes none.
    call << QStringList{QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString()} << QString();
    // The watcher is parented to qApp so it outlives this call; the handler deletes it.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kFileManagerTimeoutMs), qApp);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, qApp,
                     [path, done = std::move(done)](QDBusPendingCallWatcher *finished) {
                         finished->deleteLater();
                         // An error reply, including the timeout, falls back to opening the
                         // folder.
                         done(!finished->isError() || openFolderOf(path));
                     });
}
