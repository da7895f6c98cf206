/*
 * Parses the command line after the program name, left to right: plain words, a lone "-" and every
 * word after "--" become files, kept in order. -h/--help and --version end parsing at once with
 * their action. Qt's own options are skipped, their values included, so that QApplication can read
 * them later. Any other word starting with "-" returns BadUsage with a message. ZGAppUsage holds
 * the help text that goes with these rules.
 */
#include "ZGAppArguments.h"

namespace {

// Qt's options that take a value, and those that do not (QGuiApplication,
// QApplication and the X11 platform plugin read them).
const QStringList kQtValued = {
    QStringLiteral("platform"),       QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
    QStringLiteral("plugin"),         QStringLiteral("qwindowgeometry"),    QStringLiteral("qwindowicon"),
    QStringLiteral("qwindowtitle"),   QStringLiteral("session"),            QStringLiteral("display"),
    QStringLiteral("style"),          QStringLiteral("stylesheet"),         QStringLiteral("name"),
};
// Qt options that stand alone; written with "=" they fall through to the valued check, so
// "-reverse=1" is bad usage.
const QStringList kQtFlags = {QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("nograb"),
                              QStringLiteral("dograb"), QStringLiteral("sync")};

} // namespace

ZGAppArguments ZGParseAppArguments(const QStringList &args)
{
    ZGAppArguments result;
    bool filesOnly = false;
    // i can also advance inside the loop, to step over a valued option's separate value.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // A lone "-" is kept as a file name rather than read as an option.
        if (filesOnly || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
            result.files.append(arg);
            continue;
        }
        if (arg == QLatin1String("--")) {
            filesOnly = true;
        } else if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            // Returns at once, dropping files already collected and skipping later words: "a.gif
            // --help --bogus" gives Help with no files.
            return {ZGAppArguments::Help, {}, {}};
        } else if (arg == QLatin1String("--version")) {
            return {ZGAppArguments::Version, {}, {}};
        } else {
            // Qt accepts its options with one dash or two, and "-style=NAME".
            const QString bare = arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
            const QString name = bare.section(QLatin1Char('='), 0, 0);
            if (kQtFlags.contains(name) && !bare.contains(QLatin1Char('=')))
                continue;
            if (!kQtValued.contains(name))
                return {ZGAppArguments::BadUsage, {}, QStringLiteral("unknown option: %1").arg(arg)};
            // Without "=", the next word is taken as the value whatever it is ("-style -x" takes
            // "-x") and is not added to files; a valued option as the last word is bad usage.
            if (!bare.contains(QLatin1Char('=')) && ++i >= args.size())
                return {ZGAppArguments::BadUsage, {}, QStringLiteral("%1 needs a value").arg(arg)};
        }
    }
    // Reached only as Run, with the files in their original order and an empty error.
    return result;
}

QString ZGAppUsage()
{
    // Text only; the exit statuses it lists are not set here.
    return QStringLiteral(
        "usage: loopsmith [options] [FILE...]\n"
        "\n"
        "Opens the Loopsmith window, where photos or a trimmed clip of a video become an\n"
        "animated GIF. FILEs are loaded as frames: photos, PDF files (their first page),\n"
        "GIF and TIFF files (one frame per picture); a movie opens the clip window.\n"
        "loopsmith-cli makes GIFs without a window.\n"
        "\n"
        "options:\n"
        "  -h, --help               show this help and exit\n"
        "  --version                show the version and the libraries in use, and exit\n"
        "  --                       every later argument is a FILE\n"
        "  -platform NAME  -style NAME  -reverse  -display DISPLAY\n"
        "                           Qt's own options, as every Qt program takes them\n"
        "\n"
        "exit status:\n"
        "  0                        the window was closed, or the help or version shown\n"
        "  2                        bad usage: an unknown option\n");
}
