/*
 * Turns the arguments after the program name into a ZGCliCommand and builds the help text. The
 * value parsers in the first namespace each answer an empty optional or false for a bad value.
 * ZGParseCliArguments maps every option that takes a value to a handler that writes into the make
 * options, into a local movie record, or into the last overlay of a kind, so overlay options must
 * follow their --text or --sticker. Checks that span several options run after the loop, so the
 * order of those options does not matter. The full help and each command's help are assembled from
 * the same text pieces.
 */
#include "ZGCliOptions.h"

#include "Effects/ZGAdjustmentSliders.h"
#include "Export/ZGFileSizeText.h"
#include "Video/ZGVideoTimeLists.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace {

std::optional<double> number(const QString &text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<QSizeF> parseSize(const QString &text)
{
    // Five digits per side at most keep toInt far from overflow; the check below sets the real
    // limit, so "0x10" and "20000x10" both fail.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,5})[xX](\\d{1,5})$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int w = m.captured(1).toInt();
    const int h = m.captured(2).toInt();
    if (w < 1 || h < 1 || w > 10000 || h > 10000)
        return std::nullopt;
    return QSizeF(w, h);
}

std::optional<QColor> parseColor(const QString &text)
{
    // Six hex digits give the colour, and two optional ones the alpha; without them alpha is 255.
    static const QRegularExpression re(QStringLiteral("^#([0-9a-fA-F]{6})([0-9a-fA-F]{2})?$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const uint rgb = m.captured(1).toUInt(nullptr, 16);
    const int alpha = m.captured(2).isEmpty() ? 255 : m.captured(2).toInt(nullptr, 16);
    // For "#ff800080", rgb is 0xff8000, giving red 255, green 128, blue 0 and alpha 128.
    return QColor((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff, alpha);
}

std::optional<QRectF> parseFrame(const QString &text)
{
    // Exactly four numbers, X,Y,W,H. X and Y may be zero or negative, but width and height must be
    // positive, so "10,20,100,40" is a 100x40 box at (10,20).
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return std::nullopt;
    double v[4];
    for (int i = 0; i < 4; ++i) {
        const auto n = number(parts.at(i));
        if (!n)
            return std::nullopt;
        v[i] = *n;
    }
    if (v[2] <= 0 || v[3] <= 0)
        return std::nullopt;
    return QRectF(v[0], v[1], v[2], v[3]);
}

// "START-END", "START-" or "START" (1-based frame numbers, both ends shown).
bool parseRange(const QString &text, ZGCliOverlay &overlay)
{
    // "3-7" gives frames 3 to 7, "3-" gives 3 to the last frame, and "3" gives frame 3 alone.
    // Frame 0 is refused by the next check.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,9})(?:-(\\d{1,9})?)?$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    const qint64 start = m.captured(1).toLongLong();
    if (start < 1)
        return false;
    overlay.start = start;
    // The second group is empty both for "3" and for "3-", so the dash decides between a single
    // frame and an open end.
    if (!m.captured(2).isEmpty())
        overlay.end = m.captured(2).toLongLong();
    else if (!text.contains(QLatin1Char('-')))
        overlay.end = start;
    else
        overlay.end.reset();
    // An end before the start, as in "7-3", is refused.
    return !overlay.end || *overlay.end >= start;
}

// "START-END" or "START-" in seconds.
bool parseClip(const QString &text, ZGCliVideo &video)
{
    // Seconds take no sign or exponent, as in "1.5-4" or ".5-". Unlike frame ranges, a lone "2"
    // without a dash does not match.
    static const QRegularExpression re(QStringLiteral("^([0-9]*\\.?[0-9]+)-([0-9]*\\.?[0-9]+)?$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    video.clipStart = m.captured(1).toDouble();
    if (m.captured(2).isEmpty())
        video.clipEnd.reset();
    else
        video.clipEnd = m.captured(2).toDouble();
    // The end must lie after the start, so "2-2" is refused.
    return !video.clipEnd || *video.clipEnd > video.clipStart;
}

// The whole text must read as an integer within lowest to highest, both included; "10.5" and "abc"
// fail.
std::optional<qint64> wholeNumber(const QString &text, qint64 lowest, qint64 highest)
{
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (!ok || n < lowest || n > highest)
        return std::nullopt;
    return n;
}

// Fractions are allowed; both 0 and 100 are accepted.
std::optional<double> percent(const QString &text)
{
    const auto p = number(text);
    if (!p || *p < 0 || *p > 100)
        return std::nullopt;
    return p;
}

// The values an adjustment takes: those of its slider in the effects panel. The
// ends are widened by a hair so that a rounded end as the hint prints it (3.1416
// for the hue's pi) is still taken; the filter gets the value clamped to the slider.
struct AdjustmentLimits
{
    double lowest;
    double highest;
};

// The slider's two ends are turned into adjustment values, so the limits are in the units that a
// user types.
AdjustmentLimits adjustmentLimits(ZGAdjustment adjustment)
{
    const ZGSliderRange range = ZGAdjustmentSliderRange(adjustment);
    return {ZGAdjustmentValue(adjustment, float(range.minimum)), ZGAdjustmentValue(adjustment, float(range.maximum))};
}

std::optional<double> adjustmentValue(ZGAdjustment adjustment, const QString &text)
{
    // The hue limit is pi, about 3.14159, and its hint prints 3.1416, about 7e-6 above it. That is
    // within kRounding, so the value is accepted and then clamped back to pi.
    constexpr double kRounding = 1e-4;
    const auto value = number(text);
    const AdjustmentLimits limits = adjustmentLimits(adjustment);
    if (!value || *value < limits.lowest - kRounding || *value > limits.highest + kRounding)
        return std::nullopt;
    return std::clamp(*value, limits.lowest, limits.highest);
}

QString adjustmentHint(ZGAdjustment adjustment)
{
    const AdjustmentLimits limits = adjustmentLimits(adjustment);
    // Five significant digits turn pi into 3.1416 and leave -0.5 as it is.
    return QStringLiteral("%1 to %2").arg(QString::number(limits.lowest, 'g', 5), QString::number(limits.highest, 'g', 5));
}

// What a good value of an option looks like, where its values have limits.
QString valueHint(const QString &option)
{
    // Built once, on the first call. An option without an entry gets an empty hint, and its error
    // message then has no parenthesis.
    static const std::map<QString, QString> hints = {
        {QStringLiteral("--exposure"), adjustmentHint(ZGAdjustment::Exposure)},
        {QStringLiteral("--saturation"), adjustmentHint(ZGAdjustment::Saturation)},
        {QStringLiteral("--brightness"), adjustmentHint(ZGAdjustment::Brightness)},
        {QStringLiteral("--contrast"), adjustmentHint(ZGAdjustment::Contrast)},
        {QStringLiteral("--hue"), adjustmentHint(ZGAdjustment::Hue)},
        {QStringLiteral("--size"), QStringLiteral("WxH, each side 1 to 10000 pixels")},
        {QStringLiteral("--delay"), QStringLiteral("more than 0 and at most 655350 ms")},
        {QStringLiteral("--fps"), QStringLiteral("1 to 100")},
        {QStringLiteral("--lossy"), QStringLiteral("0 to 100")},
        {QStringLiteral("--rate"), QStringLiteral("1 to 30")},
        {QStringLiteral("--count"), QStringLiteral("1 to %1").arg(kZGMaxSampleTimes)},
        {QStringLiteral("--opacity"), QStringLiteral("0 to 100")},
        {QStringLiteral("--sticker-opacity"), QStringLiteral("0 to 100")},
    };
    const auto it = hints.find(option);
    return it == hints.end() ? QString() : it->second;
}

} // namespace

namespace {

// Each synopsis appears both in the full usage and in its command's own usage.
const char kMakeSynopsis[] = "loopsmith-cli make -o OUT.gif [options] FILE...";
const char kEffectsSynopsis[] = "loopsmith-cli effects";
const char kHelpSynopsis[] = "loopsmith-cli help [COMMAND]";

const char kDescription[] =
    "Makes an animated GIF of photos or of a clip of a movie with the engine of the\n"
    "Loopsmith app, without a window. PDF files give their first page; GIF and TIFF\n"
    "files give one frame per picture.\n";

const char kCommands[] =
    "commands:\n"
    "  make                     write a GIF of the FILEs (options below)\n"
    "  effects                  list the colour effects and their numbers\n"
    "  help [COMMAND]           show this help, or the help of one command\n"
    "  -h, --help               show this help\n"
    "  --version                show the version and the libraries in use\n";

const char kMakeOptions[] =
    "make options:\n"
    "  -o, --output OUT.gif     the GIF to write\n"
    "  --size WxH               canvas size in pixels, each side 1 to 10000 (default 360x240)\n"
    "  --mode fill|fit|stretch  how frames fill the canvas (default fit)\n"
    "  --fill-color #RRGGBB[AA] colour behind fitted frames (default white)\n"
    "  --delay MS | --fps N     time per frame (default 100 ms)\n"
    "  --reverse                play the frames last to first\n"
    "  --plain | --optimized    one palette per frame, or one shared palette (default)\n"
    "  --lossy N                plain GIF: trade small errors for size, 0 (exact) to 100\n"
    "  --no-interframe          plain GIF: store every frame whole\n"
    "  --max-size SIZE          the largest the file may be (8MB, 500KB, ...): the best\n"
    "                           settings that fit are found; nothing is written if none do\n"
    "  --effect INDEX           a colour effect from `loopsmith-cli effects`\n"
    "  --exposure EV  --saturation S  --brightness B  --contrast C  --hue RADIANS\n"
    "                           colour adjustments applied to every frame, each within\n"
    "                           its slider's range: -2 to 2, 0 to 2, -0.5 to 0.5,\n"
    "                           0.25 to 1.75 and -3.1416 to 3.1416\n"
    "  --                       every later argument is a FILE\n"
    "\n"
    "frames from a movie (taken before the files; a movie among the files gives\n"
    "its whole length at 10 frames per second):\n"
    "  --video FILE             the movie\n"
    "    --clip START-END       the part to sample, in seconds (END may be left out)\n"
    "    --rate F | --count N   F frames in every second (1-30, default 10), or N\n"
    "                           frames spread over the clip (at most 100000 either way)\n"
    "\n"
    "overlays (several may be given; the first given lies on top):\n"
    "  --text STRING            a text, fitted to the canvas and centred\n"
    "    --text-frame X,Y,W,H  --text-angle DEGREES  --text-range START-END\n"
    "    --text-color #RRGGBB[AA]  --outline-color #RRGGBB[AA]  --no-outline\n"
    "    --shadow  --opacity PERCENT            (apply to the last --text)\n"
    "  --sticker PATH           a picture, placed as a new sticker is\n"
    "    --sticker-frame X,Y,W,H  --sticker-angle DEGREES  --sticker-range START-END\n"
    "    --sticker-opacity PERCENT              (apply to the last --sticker)\n";

const char kEffectsDescription[] =
    "Lists the colour effects, one a line: its INDEX for --effect, a tab, its name.\n";

const char kExitStatus[] =
    "exit status:\n"
    "  0                        done: the GIF was written, or the list or help shown\n"
    "  1                        failed: the GIF, the list or the help could not be made or written\n"
    "  2                        bad usage: an unknown command or option, or a bad value\n";

// The first synopsis starts with "usage: "; later ones are indented by seven spaces to line up
// under it.
QString usageLines(std::initializer_list<const char *> synopses)
{
    QString text;
    for (const char *synopsis : synopses)
        text += (text.isEmpty() ? QStringLiteral("usage: ") : QStringLiteral("       ")) + QLatin1String(synopsis)
                + QLatin1Char('\n');
    return text;
}

} // namespace

// Sections are separated by one blank line: synopses, description, commands, make options and exit
// status.
QString ZGCliUsage()
{
    return usageLines({kMakeSynopsis, kEffectsSynopsis, kHelpSynopsis, "loopsmith-cli --help | --version"})
           + QLatin1Char('\n') + QLatin1String(kDescription) + QLatin1Char('\n') + QLatin1String(kCommands)
           + QLatin1Char('\n') + QLatin1String(kMakeOptions) + QLatin1Char('\n') + QLatin1String(kExitStatus);
}

// The parser treats an empty answer as an unknown command. A new command therefore needs an entry
// here for "help NAME" and "NAME --help" to work.
QString ZGCliCommandUsage(const QString &command)
{
    if (command == QLatin1String("make"))
        return usageLines({kMakeSynopsis}) + QLatin1Char('\n') + QLatin1String(kDescription) + QLatin1Char('\n')
               + QLatin1String(kMakeOptions) + QLatin1Char('\n') + QLatin1String(kExitStatus);
    if (command == QLatin1String("effects"))
        return usageLines({kEffectsSynopsis}) + QLatin1Char('\n') + QLatin1String(kEffectsDescription);
    if (command == QLatin1String("help"))
        return usageLines({kHelpSynopsis}) + QLatin1Char('\n')
               + QStringLiteral("Shows the help of every command, or of the one COMMAND.\n");
    return QString();
}

std::optional<ZGCliCommand> ZGParseCliArguments(const QStringList &args, QString *error)
{
    // Writes the reason only when error is not null, and always answers an empty result.
    const auto fail = [error](const QString &why) -> std::optional<ZGCliCommand> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // Help is asked for by name; no command at all is bad usage.
    if (args.isEmpty())
        return fail(QStringLiteral("no command given"));
    ZGCliCommand command;
    const auto isHelp = [](const QString &arg) { return arg == QLatin1String("-h") || arg == QLatin1String("--help"); };
    // A fresh command already has kind Help and an empty topic, which means help on every command.
    // A lone -h or --help answers it unchanged.
    if (args.size() == 1 && isHelp(args.first()))
        return command;
    // --version must stand alone; "--version x" is bad usage.
    if (args.first() == QLatin1String("--version")) {
        if (args.size() > 1)
            return fail(QStringLiteral("--version takes no arguments"));
        command.kind = ZGCliCommand::Version;
        return command;
    }
    if (args.first() == QLatin1String("help")) {
        if (args.size() > 2)
            return fail(QStringLiteral("help takes one command at most"));
        // args.value(1) is an empty string when no topic follows, which asks for help on every
        // command.
        command.helpTopic = args.value(1);
        if (!command.helpTopic.isEmpty() && ZGCliCommandUsage(command.helpTopic).isEmpty())
            return fail(QStringLiteral("unknown command: %1").arg(command.helpTopic));
        return command;
    }
    // "make --help" and "effects -h" show that command's help.
    if (args.size() == 2 && isHelp(args.at(1)) && !ZGCliCommandUsage(args.first()).isEmpty()) {
        command.helpTopic = args.first();
        return command;
    }
    // Any other leading dash, such as "-o" before the command, is refused here.
    if (args.first().startsWith(QLatin1Char('-')))
        return fail(QStringLiteral("unknown option: %1").arg(args.first()));
    if (args.first() == QLatin1String("effects")) {
        if (args.size() > 1)
            return fail(QStringLiteral("effects takes no arguments"));
        command.kind = ZGCliCommand::Effects;
        return command;
    }
    if (args.first() != QLatin1String("make"))
        return fail(QStringLiteral("unknown command: %1").arg(args.first()));

    command.kind = ZGCliCommand::Make;
    ZGCliMakeOptions &o = command.make;
    // Movie options collect here and move into the make options only if one of them was seen, so
    // o.video stays unset for a plain list of files.
    ZGCliVideo video;
    bool videoAsked = false;
    // The handler stores the parsed value in the referenced field of o. A bad value leaves the
    // field empty and answers false.
    const auto setAdjustment = [](std::optional<double> &field, ZGAdjustment adjustment) {
        return [&field, adjustment](const QString &v) { return (field = adjustmentValue(adjustment, v)).has_value(); };
    };
    // The overlay of that kind given last, which the overlay options apply to.
    const auto last = [&o](ZGCliOverlay::Kind kind) -> ZGCliOverlay * {
        for (qsizetype i = o.overlays.size() - 1; i >= 0; --i) {
            if (o.overlays[i].kind == kind)
                return &o.overlays[i];
        }
        return nullptr;
    };
    // When an overlay option finds no overlay of its kind, the handler sets this and answers
    // false. The error message then names the missing option rather than a bad value.
    QString ownerMissing; // the overlay option that an option needed before it
    // Wraps a setter for one overlay field into an option handler that finds the overlay of the
    // kind given last.
    const auto onLast = [&last, &ownerMissing](ZGCliOverlay::Kind kind, auto apply) {
        return [&last, &ownerMissing, kind, apply](const QString &v) {
            ZGCliOverlay *overlay = last(kind);
            if (!overlay) {
                ownerMissing = kind == ZGCliOverlay::Text ? QStringLiteral("--text") : QStringLiteral("--sticker");
                return false;
            }
            return bool(apply(*overlay, v));
        };
    };
    // An empty text or path is refused. Each --text or --sticker appends a new overlay with the
    // defaults: start 1 and no end.
    const auto add = [&o](ZGCliOverlay::Kind kind) {
        return [&o, kind](const QString &v) {
            if (v.isEmpty())
                return false;
            ZGCliOverlay overlay;
            overlay.kind = kind;
            overlay.value = v;
            o.overlays.append(overlay);
            return true;
        };
    };
    using K = ZGCliOverlay;
    // These four setters are shared by the text and sticker options.
    const auto frameOf = [](K &x, const QString &v) { return (x.frame = parseFrame(v)).has_value(); };
    const auto angleOf = [](K &x, const QString &v) { return (x.angleDegrees = number(v)).has_value(); };
    const auto rangeOf = [](K &x, const QString &v) { return parseRange(v, x); };
    const auto opacityOf = [](K &x, const QString &v) { return (x.opacityPercent = percent(v)).has_value(); };
    // Options that take a value, each answering whether the value was good.
    const std::map<QString, std::function<bool(const QString &)>> valued = {
        {QStringLiteral("-o"), [&o](const QString &v) { o.output = v; return !v.isEmpty(); }},
        {QStringLiteral("--output"), [&o](const QString &v) { o.output = v; return !v.isEmpty(); }},
        {QStringLiteral("--size"), [&o](const QString &v) { return (o.size = parseSize(v)).has_value(); }},
        {QStringLiteral("--mode"),
         [&o](const QString &v) {
             // Only these three lower-case words are accepted; "Fit" is a bad value.
             const std::map<QString, ZGSizeMode> modes = {{QStringLiteral("fill"), ZGSizeModeFill},
                                                          {QStringLiteral("fit"), ZGSizeModeFit},
                                                          {QStringLiteral("stretch"), ZGSizeModeStretch}};
             const auto mode = modes.find(v);
             if (mode == modes.end())
                 return false;
             o.sizeMode = mode->second;
             return true;
         }},
        {QStringLiteral("--fill-color"), [&o](const QString &v) { return (o.fillColor = parseColor(v)).has_value(); }},
        {QStringLiteral("--delay"),
         [&o](const QString &v) {
             // The value is in milliseconds but is stored in seconds, so --delay 50 becomes 0.05.
             // Zero, negative and non-finite values fail.
             const auto ms = number(v);
             if (!ms || *ms <= 0 || *ms > 655350)
                 return false;
             o.delay = *ms / 1000.0;
             return true;
         }},
        {QStringLiteral("--fps"),
         [&o](const QString &v) {
             bool ok = false;
             // Frames per second must be a whole number, so "12.5" fails.
             const qint64 n = v.toLongLong(&ok);
             if (!ok || n < 1 || n > 100)
                 return false;
             o.fps = n;
             return true;
         }},
        {QStringLiteral("--lossy"),
         [&o](const QString &v) {
             bool ok = false;
             const int n = v.toInt(&ok);
             if (!ok || n < 0 || n > 100)
                 return false;
             o.lossy = n;
             return true;
         }},
        {QStringLiteral("--max-size"), [&o](const QString &v) { return (o.maxSize = ZGParseFileSize(v)).has_value(); }},
        {QStringLiteral("--effect"),
         [&o](const QString &v) {
             // Only negative indexes are refused here; this parser is never given the catalogue's
             // size.
             bool ok = false;
             const qint64 n = v.toLongLong(&ok);
             if (!ok || n < 0)
                 return false;
             o.effectIndex = n;
             return true;
         }},
        {QStringLiteral("--exposure"), setAdjustment(o.exposure, ZGAdjustment::Exposure)},
        {QStringLiteral("--saturation"), setAdjustment(o.saturation, ZGAdjustment::Saturation)},
        {QStringLiteral("--brightness"), setAdjustment(o.brightness, ZGAdjustment::Brightness)},
        {QStringLiteral("--contrast"), setAdjustment(o.contrast, ZGAdjustment::Contrast)},
        {QStringLiteral("--hue"), setAdjustment(o.hue, ZGAdjustment::Hue)},
        {QStringLiteral("--text"), add(K::Text)},
        {QStringLiteral("--text-frame"), onLast(K::Text, frameOf)},
        {QStringLiteral("--text-angle"), onLast(K::Text, angleOf)},
        {QStringLiteral("--text-range"), onLast(K::Text, rangeOf)},
        {QStringLiteral("--text-color"),
         onLast(K::Text, [](K &x, const QString &v) { return (x.textColor = parseColor(v)).has_value(); })},
        {QStringLiteral("--outline-color"),
         onLast(K::Text, [](K &x, const QString &v) { return (x.outlineColor = parseColor(v)).has_value(); })},
        {QStringLiteral("--opacity"), onLast(K::Text, opacityOf)},
        {QStringLiteral("--sticker"), add(K::Sticker)},
        {QStringLiteral("--sticker-frame"), onLast(K::Sticker, frameOf)},
        {QStringLiteral("--sticker-angle"), onLast(K::Sticker, angleOf)},
        {QStringLiteral("--sticker-range"), onLast(K::Sticker, rangeOf)},
        {QStringLiteral("--sticker-opacity"), onLast(K::Sticker, opacityOf)},
        {QStringLiteral("--video"),
         [&video](const QString &v) {
             // An empty path answers false, but the value has already been stored.
             video.path = v;
             return !v.isEmpty();
         }},
        {QStringLiteral("--clip"), [&video](const QString &v) { return parseClip(v, video); }},
        {QStringLiteral("--rate"), [&video](const QString &v) { return (video.rate = wholeNumber(v, 1, 30)).has_value(); }},
        {QStringLiteral("--count"),
         [&video](const QString &v) { return (video.count = wholeNumber(v, 1, kZGMaxSampleTimes)).has_value(); }},
    };

    // After "--", every argument is a file, even one that starts with a dash.
    bool filesOnly = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // A lone "-" and anything not starting with a dash is also a file. filesOnly is tested
        // first, so it overrides every option name.
        if (filesOnly || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
            o.files.append(arg);
        } else if (arg == QLatin1String("--")) {
            filesOnly = true;
        } else if (arg == QLatin1String("--reverse")) {
            o.reverse = true;
        } else if (arg == QLatin1String("--plain")) {
            o.optimized = false;
        } else if (arg == QLatin1String("--optimized")) {
            o.optimized = true;
        } else if (arg == QLatin1String("--no-interframe")) {
            o.noInterframe = true;
        } else if (arg == QLatin1String("--no-outline") || arg == QLatin1String("--shadow")) {
            // These two flags take no value but need an earlier --text, and they set their field
            // on the last text.
            ZGCliOverlay *text = last(K::Text);
            if (!text)
                return fail(QStringLiteral("%1 needs a --text before it").arg(arg));
            (arg == QLatin1String("--shadow") ? text->shadow : text->noOutline) = true;
        } else if (const auto it = valued.find(arg); it != valued.end()) {
            // An option at the very end, such as a trailing "--size", has no value and fails.
            if (i + 1 >= args.size())
                return fail(QStringLiteral("%1 needs a value").arg(arg));
            // The next argument is always taken as the value, even if it starts with a dash, so
            // "--text -5" gives the text "-5".
            const QString value = args.at(++i);
            // Any of the four movie options marks the movie as asked for. This is recorded before
            // the handler runs.
            videoAsked |= arg == QLatin1String("--video") || arg == QLatin1String("--clip")
                          || arg == QLatin1String("--rate") || arg == QLatin1String("--count");
            if (!it->second(value)) {
                // A missing owner is reported before the value hint, because the value may have
                // been good.
                if (!ownerMissing.isEmpty())
                    return fail(QStringLiteral("%1 needs a %2 before it").arg(arg, ownerMissing));
                const QString hint = valueHint(arg);
                // For example, "--fps 0" fails with "bad value for --fps: 0 (1 to 100)".
                return fail(QStringLiteral("bad value for %1: %2").arg(arg, value)
                            + (hint.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(hint)));
            }
        } else {
            return fail(QStringLiteral("unknown option: %1").arg(arg));
        }
    }
    // This runs after the loop, so both options fail together whatever their order.
    if (o.delay && o.fps)
        return fail(QStringLiteral("give --delay or --fps, not both"));
    if (videoAsked) {
        // This also catches --video given an empty path.
        if (video.path.isEmpty())
            return fail(QStringLiteral("--clip, --rate and --count need a --video"));
        if (video.rate && video.count)
            return fail(QStringLiteral("give --rate or --count, not both"));
        // The movie record is copied in only after it has passed these checks.
        o.video = video;
    }
    if (o.output.isEmpty())
        return fail(QStringLiteral("no output file: give -o OUT.gif"));
    // A --video alone is enough input, without any FILE.
    if (o.files.isEmpty() && !o.video)
        return fail(QStringLiteral("no input files"));
    return command;
}
