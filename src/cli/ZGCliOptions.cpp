#include "ZGCliOptions.h"

#include <QRegularExpression>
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
    static const QRegularExpression re(QStringLiteral("^#([0-9a-fA-F]{6})([0-9a-fA-F]{2})?$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const uint rgb = m.captured(1).toUInt(nullptr, 16);
    const int alpha = m.captured(2).isEmpty() ? 255 : m.captured(2).toInt(nullptr, 16);
    return QColor((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff, alpha);
}

} // namespace

QString ZGCliUsage()
{
    return QStringLiteral(
        "usage: loopsmith-cli make -o OUT.gif [options] FILE...\n"
        "       loopsmith-cli effects\n"
        "\n"
        "Makes an animated GIF of photos (PDF files give their first page; GIF and TIFF\n"
        "files give one frame per picture).\n"
        "\n"
        "options:\n"
        "  -o, --output OUT.gif     the GIF to write\n"
        "  --size WxH               canvas size in pixels (default 360x240)\n"
        "  --mode fill|fit|stretch  how frames fill the canvas (default fit)\n"
        "  --fill-color #RRGGBB[AA] colour behind fitted frames (default white)\n"
        "  --delay MS | --fps N     time per frame (default 100 ms)\n"
        "  --reverse                play the frames last to first\n"
        "  --plain | --optimized    one palette per frame, or one shared palette (default)\n"
        "  --effect INDEX           a colour effect from `loopsmith-cli effects`\n"
        "  --exposure EV  --saturation S  --brightness B  --contrast C  --hue RADIANS\n");
}

std::optional<ZGCliCommand> ZGParseCliArguments(const QStringList &args, QString *error)
{
    const auto fail = [error](const QString &why) -> std::optional<ZGCliCommand> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    ZGCliCommand command;
    if (args.isEmpty() || args.first() == QLatin1String("-h") || args.first() == QLatin1String("--help")
        || args.first() == QLatin1String("help"))
        return command;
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
    const auto setNumber = [](std::optional<double> &field) {
        return [&field](const QString &v) { return (field = number(v)).has_value(); };
    };
    // Options that take a value, each answering whether the value was good.
    const std::map<QString, std::function<bool(const QString &)>> valued = {
        {QStringLiteral("-o"), [&o](const QString &v) { o.output = v; return !v.isEmpty(); }},
        {QStringLiteral("--output"), [&o](const QString &v) { o.output = v; return !v.isEmpty(); }},
        {QStringLiteral("--size"), [&o](const QString &v) { return (o.size = parseSize(v)).has_value(); }},
        {QStringLiteral("--mode"),
         [&o](const QString &v) {
             const QStringList modes = {QStringLiteral("fill"), QStringLiteral("fit"), QStringLiteral("stretch")};
             const qsizetype i = modes.indexOf(v);
             if (i < 0)
                 return false;
             o.sizeMode = quint64(i);
             return true;
         }},
        {QStringLiteral("--fill-color"), [&o](const QString &v) { return (o.fillColor = parseColor(v)).has_value(); }},
        {QStringLiteral("--delay"),
         [&o](const QString &v) {
             const auto ms = number(v);
             if (!ms || *ms <= 0 || *ms > 655350)
                 return false;
             o.delay = *ms / 1000.0;
             return true;
         }},
        {QStringLiteral("--fps"),
         [&o](const QString &v) {
             bool ok = false;
             const qint64 n = v.toLongLong(&ok);
             if (!ok || n < 1 || n > 100)
                 return false;
             o.fps = n;
             return true;
         }},
        {QStringLiteral("--effect"),
         [&o](const QString &v) {
             bool ok = false;
             const qint64 n = v.toLongLong(&ok);
             if (!ok || n < 0)
                 return false;
             o.effectIndex = n;
             return true;
         }},
        {QStringLiteral("--exposure"), setNumber(o.exposure)},
        {QStringLiteral("--saturation"), setNumber(o.saturation)},
        {QStringLiteral("--brightness"), setNumber(o.brightness)},
        {QStringLiteral("--contrast"), setNumber(o.contrast)},
        {QStringLiteral("--hue"), setNumber(o.hue)},
    };

    bool filesOnly = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &arg = args.at(i);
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
        } else if (const auto it = valued.find(arg); it != valued.end()) {
            if (i + 1 >= args.size())
                return fail(QStringLiteral("%1 needs a value").arg(arg));
            const QString value = args.at(++i);
            if (!it->second(value))
                return fail(QStringLiteral("bad value for %1: %2").arg(arg, value));
        } else {
            return fail(QStringLiteral("unknown option: %1").arg(arg));
        }
    }
    if (o.delay && o.fps)
        return fail(QStringLiteral("give --delay or --fps, not both"));
    if (o.output.isEmpty())
        return fail(QStringLiteral("no output file: give -o OUT.gif"));
    if (o.files.isEmpty())
        return fail(QStringLiteral("no input files"));
    return command;
}
