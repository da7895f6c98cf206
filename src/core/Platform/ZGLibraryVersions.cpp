/*
 * Collects the name and version of each library the program links, and formats them below the
 * application's own version.
 */
#include "ZGLibraryVersions.h"

#include "Platform/ZGBundleInfo.h"

#include <gif_lib.h>
#include <libimagequant.h>
#include <poppler-version.h>
#include <wand/MagickWand.h>

extern "C" {
#include <libavutil/avutil.h>
}

namespace {

// MagickGetVersion answers "ImageMagick 6.9.11-60 Q16 x86_64 ... https://..."; the
// second word is the version.
QString magickVersion()
{
    const QStringList words = QString::fromLatin1(MagickGetVersion(nullptr)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // value(1) answers an empty string when the text has fewer than two words.
    return words.value(1);
}

// liq_version() packs major, minor and patch as MMmmpp.
QString imagequantVersion()
{
    const int v = liq_version();
    // Example: 21700 splits into 2, 17 and 0, giving "2.17.0".
    return QStringLiteral("%1.%2.%3").arg(v / 10000).arg(v / 100 % 100).arg(v % 100);
}

} // namespace

QList<ZGLibraryVersion> ZGLibraryVersions()
{
    return {
        {QStringLiteral("Qt"), QString::fromLatin1(qVersion())},
        {QStringLiteral("FFmpeg"), QString::fromLatin1(av_version_info())},
        {QStringLiteral("ImageMagick"), magickVersion()},
        {QStringLiteral("giflib"), QStringLiteral("%1.%2.%3").arg(GIFLIB_MAJOR).arg(GIFLIB_MINOR).arg(GIFLIB_RELEASE)},
        {QStringLiteral("libimagequant"), imagequantVersion()},
        {QStringLiteral("poppler"), Poppler::Version::string()},
    };
}

QString ZGVersionText(const QString &programName)
{
    // A missing version key leaves the program name followed by a space, then the newline.
    QString text = programName + QLatin1Char(' ') + ZGBundleInfoValue(QStringLiteral("CFBundleShortVersionString"))
                   + QLatin1Char('\n');
    for (const ZGLibraryVersion &library : ZGLibraryVersions())
        text += QStringLiteral("  %1 %2\n").arg(library.name, library.version);
    return text;
}
