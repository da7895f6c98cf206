#include "ZGServices.h"

#include "ZGBundleInfo.h"
#include "ZGFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QVariantList>
#include <QVariantMap>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString candidatePath(const QString &folder, const QString &base, const QString &ext, int n)
{
    if (n == 0)
        return QStringLiteral("%1/%2.%3").arg(folder, base, ext);
    return QStringLiteral("%1/%2_%3.%4").arg(folder, base).arg(n, 3, 10, QLatin1Char('0')).arg(ext);
}

bool exists(const QString &path)
{
    // A dangling link still takes the name.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

QString ZGTemporaryGifsFolder()
{
    const QString support = ZGApplicationSupportFolder();
    if (support.isEmpty())
        return {};
    return support + QStringLiteral("/Temporary Gifs");
}

bool ZGCreateFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    if (exists(path))
        return true;
    return QDir().mkpath(path);
}

QString ZGUniqueFilePath(const QString &folder, const QString &base, const QString &ext)
{
    for (int n = 0;; ++n) {
        const QString candidate = candidatePath(folder, base, ext, n);
        if (!exists(candidate))
            return candidate;
    }
}

QString ZGNewTemporaryGifPath()
{
    const QString folder = ZGTemporaryGifsFolder();
    if (folder.isEmpty() || !ZGCreateFolder(folder) || !QFileInfo(folder).isDir())
        return {};
    const QString base = QStringLiteral("temporary");
    const QString ext = QStringLiteral("gif");
    // The free-name rule, made atomic: O_EXCL fails on any taken name (a file, a
    // folder or a dangling link), so two writers never get the same one.
    for (int n = 0;; ++n) {
        const QString candidate = candidatePath(folder, base, ext, n);
        const QByteArray native = QFile::encodeName(candidate);
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            return candidate;
        }
        if (errno != EEXIST)
            return {};
    }
}

QString ZGURLScheme()
{
    const QVariantList types = ZGBundleInfoObject(QStringLiteral("CFBundleURLTypes")).toList();
    if (!types.isEmpty()) {
        const QVariantList schemes = types.first().toMap().value(QStringLiteral("CFBundleURLSchemes")).toList();
        if (!schemes.isEmpty() && !schemes.first().toString().isEmpty())
            return schemes.first().toString();
    }
    return ZGBundleInfoValue(QStringLiteral("CFBundleName"));
}

QString ZGFormatDuration(double seconds)
{
    // Whole days are dropped before leaving floating point, so that any duration a
    // broken movie claims (huge, infinite, not a number) still converts.
    const double withinDay = std::fmod(seconds, 86400.0);
    const qint64 s = std::isfinite(withinDay) ? qint64(withinDay) : 0;
    const qint64 hours = (s / 3600) % 24;
    const qint64 minutes = (s / 60) % 60;
    const qint64 secs = s % 60;
    const QLocale locale;
    const auto two = [&locale](qint64 v) {
        QString text = locale.toString(v);
        // Keep at least two digits, like "%02ld", in the user's digits.
        if (v >= 0 && v < 10)
            text.prepend(locale.zeroDigit());
        return text;
    };
    return QStringLiteral("%1:%2:%3").arg(two(hours), two(minutes), two(secs));
}
