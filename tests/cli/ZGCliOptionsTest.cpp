/*
 * Tests ZGParseCliArguments on its own, without running the tool. Each test feeds in a command
 * line and inspects the ZGCliCommand it returns: kind picks the command, and the make member holds
 * the make options. Options that are not given stay as empty optionals, so the caller can apply
 * its own defaults. Every refused line must come back empty and fill a non-empty error text.
 */
#include "ZGCliOptions.h"

#include <gtest/gtest.h>

namespace {

// Splits on single spaces and drops empty pieces. The empty line therefore becomes an empty
// argument list, and no argument passed this way can hold a space.
std::optional<ZGCliCommand> parse(const QString &line, QString *error = nullptr)
{
    return ZGParseCliArguments(line.split(QLatin1Char(' '), Qt::SkipEmptyParts), error);
}

} // namespace

TEST(ZGCliOptions, ReadsEveryMakeOption)
{
    const auto c = parse("make -o out.gif --size 640x480 --mode fill --fill-color #10203040 --fps 25 --reverse "
                         "--plain --effect 3 --exposure 0.5 --saturation 1.2 --brightness -0.1 --contrast 1.1 "
                         "--hue 0.3 a.jpg b.png");
    ASSERT_TRUE(c);
    ASSERT_EQ(c->kind, ZGCliCommand::Make);
    const ZGCliMakeOptions &o = c->make;
    EXPECT_EQ(o.output, "out.gif");
    EXPECT_EQ(o.files, QStringList({"a.jpg", "b.png"}));
    EXPECT_EQ(*o.size, QSizeF(640, 480));
    EXPECT_EQ(*o.sizeMode, ZGSizeModeFill);
    // The colour reads as #RRGGBBAA: #10203040 gives red 0x10, green 0x20, blue 0x30 and alpha
    // 0x40.
    EXPECT_EQ(*o.fillColor, QColor(0x10, 0x20, 0x30, 0x40));
    EXPECT_EQ(*o.fps, 25);
    // Only --fps was given, so delay stays unset; giving both is refused in BadUsageSaysWhy.
    EXPECT_FALSE(o.delay);
    EXPECT_TRUE(o.reverse);
    // --plain turns optimisation off, so optimized is set and false rather than left unset.
    EXPECT_FALSE(*o.optimized);
    EXPECT_EQ(*o.effectIndex, 3);
    EXPECT_DOUBLE_EQ(*o.exposure, 0.5);
    EXPECT_DOUBLE_EQ(*o.brightness, -0.1);
    EXPECT_DOUBLE_EQ(*o.hue, 0.3);
}

TEST(ZGCliOptions, UnsetOptionsStayUnsetForTheDefaults)
{
    // --delay is read in milliseconds and stored in seconds, so 125 becomes 0.125. The bare --
    // ends the options, so the next word is a file even though it starts with a dash.
    const auto c = parse("make --delay 125 -o x.gif -- -odd-name.jpg");
    ASSERT_TRUE(c);
    EXPECT_DOUBLE_EQ(*c->make.delay, 0.125);
    EXPECT_EQ(c->make.files, QStringList{"-odd-name.jpg"});
    EXPECT_FALSE(c->make.size || c->make.sizeMode || c->make.optimized || c->make.effectIndex);
}

TEST(ZGCliOptions, OverlayOptionsApplyToTheLastOverlayOfTheirKind)
{
    // Each overlay option changes the overlay of its kind opened most recently. The first
    // --text-range goes to "Top" and --sticker-opacity to the sticker. --no-outline, --shadow,
    // --text-frame and the second --text-range all go to "Second".
    const auto c = ZGParseCliArguments({"make", "-o", "x.gif", "--text", "Top", "--text-range", "2-3", "--sticker",
                                        "s.png", "--sticker-opacity", "50", "--text", "Second", "--no-outline",
                                        "--shadow", "--text-frame", "1,2,30,40", "--text-range", "4-", "a.jpg"},
                                       nullptr);
    ASSERT_TRUE(c);
    const QList<ZGCliOverlay> &o = c->make.overlays;
    ASSERT_EQ(o.size(), 3);
    EXPECT_EQ(o[0].value, "Top");
    EXPECT_EQ(o[0].start, 2);
    EXPECT_EQ(*o[0].end, 3);
    EXPECT_FALSE(o[0].shadow);
    EXPECT_EQ(o[1].kind, ZGCliOverlay::Sticker);
    EXPECT_DOUBLE_EQ(*o[1].opacityPercent, 50);
    EXPECT_TRUE(o[2].noOutline && o[2].shadow);
    EXPECT_EQ(*o[2].frame, QRectF(1, 2, 30, 40));
    EXPECT_EQ(o[2].start, 4);
    // "4-" leaves the range open: it starts at 4 and has no end.
    EXPECT_FALSE(o[2].end);

    // These are refused: an overlay option before any overlay of its kind, a range whose end comes
    // before its start, an opacity above 100, and a frame of zero width.
    for (const char *bad : {"make -o x.gif --shadow a.jpg", "make -o x.gif --sticker-angle 3 a.jpg",
                            "make -o x.gif --text T --text-range 3-2 a.jpg", "make -o x.gif --text T --opacity 150 a.jpg",
                            "make -o x.gif --text T --text-frame 1,2,0,4 a.jpg"}) {
        QString error;
        EXPECT_FALSE(parse(bad, &error)) << bad;
    }
}

TEST(ZGCliOptions, ReadsTheSizeOptions)
{
    const auto c = parse("make -o out.gif --lossy 35 --no-interframe --max-size 8MB a.jpg");
    ASSERT_TRUE(c);
    EXPECT_EQ(*c->make.lossy, 35);
    EXPECT_TRUE(c->make.noInterframe);
    // Sizes use decimal units: 8MB is 8,000,000 bytes.
    EXPECT_EQ(*c->make.maxSize, 8'000'000);
    const auto plain = parse("make -o out.gif a.jpg");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->make.lossy || plain->make.maxSize || plain->make.noInterframe);
}

TEST(ZGCliOptions, OtherCommands)
{
    EXPECT_EQ(parse("effects")->kind, ZGCliCommand::Effects);
    EXPECT_EQ(parse("--help")->kind, ZGCliCommand::Help);
    EXPECT_EQ(parse("--version")->kind, ZGCliCommand::Version);
    // Help can be asked for as the help command with an optional topic, or as -h or --help after a
    // command. An empty topic means general help, and the usage text for the chosen topic must not
    // be empty.
    for (const auto &[line, topic] : {std::pair{"help", ""}, std::pair{"help make", "make"},
                                      std::pair{"help effects", "effects"}, std::pair{"make --help", "make"},
                                      std::pair{"effects -h", "effects"}}) {
        const auto command = parse(line);
        ASSERT_TRUE(command) << line;
        EXPECT_EQ(command->kind, ZGCliCommand::Help) << line;
        EXPECT_EQ(command->helpTopic, QString::fromLatin1(topic)) << line;
        EXPECT_FALSE((*topic ? ZGCliCommandUsage(topic) : ZGCliUsage()).isEmpty()) << line;
    }
}

TEST(ZGCliOptions, BadUsageSaysWhy)
{
    // Each line here must fail with a reason. The empty line is refused rather than treated as a
    // request for help.
    const char *bad[] = {
        "",                                    // no command: help is asked for by name
        "frobnicate",
        "effects extra",
        "make a.jpg",                          // no output
        "make -o out.gif",                     // no input
        "make -o",                             // missing value
        "make -o x.gif --size 0x10 a.jpg",
        "make -o x.gif --size 640*480 a.jpg",
        "make -o x.gif --mode zoom a.jpg",
        "make -o x.gif --fill-color red a.jpg",
        "make -o x.gif --delay 0 a.jpg",
        "make -o x.gif --fps 0 a.jpg",
        "make -o x.gif --delay 100 --fps 10 a.jpg",
        "make -o x.gif --effect -1 a.jpg",
        "make -o x.gif --hue nan a.jpg",
        "make -o x.gif --bogus a.jpg",
        "make -o x.gif --lossy 101 a.jpg",
        "make -o x.gif --lossy -1 a.jpg",
        "make -o x.gif --max-size 0 a.jpg",
        "make -o x.gif --max-size big a.jpg",
        "--bogus",
        "--version extra",
        "help bake",
        "help make effects",
    };
    for (const char *line : bad) {
        QString error;
        EXPECT_FALSE(parse(line, &error)) << line;
        EXPECT_FALSE(error.isEmpty()) << line;
    }
}
