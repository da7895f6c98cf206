// loopsmith-cli's arguments (separated by NUL bytes in the input) and the file sizes
// of --max-size.
#include "Export/ZGFileSizeText.h"
#include "ZGCliOptions.h"
#include "ZGFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = ZGFuzzBytes(data, size);
    QStringList args;
    // The input is split on NUL bytes, so "a\0b" becomes two arguments.
    for (const QByteArray &arg : bytes.split('\0'))
        args.append(QString::fromLocal8Bit(arg));
    // The whole input is also tried as a file size; any size accepted must be positive.
    if (const std::optional<qint64> bytesAllowed = ZGParseFileSize(QString::fromUtf8(bytes)))
        ZG_FUZZ_EXPECT(*bytesAllowed > 0);

    QString error;
    const std::optional<ZGCliCommand> command = ZGParseCliArguments(args, &error);
    // A refusal must always come with a message.
    if (!command) {
        ZG_FUZZ_EXPECT(!error.isEmpty());
        return 0;
    }
    if (command->kind == ZGCliCommand::Help)
        ZG_FUZZ_EXPECT(!ZGCliUsage().isEmpty());
    // Only a make command carries options to check.
    if (command->kind != ZGCliCommand::Make)
        return 0;
    const ZGCliMakeOptions &o = command->make;
    ZG_FUZZ_EXPECT(!o.output.isEmpty());
    // A make command needs an output and either some files or a video.
    ZG_FUZZ_EXPECT(!o.files.isEmpty() || o.video);
    if (o.size)
        ZG_FUZZ_EXPECT(o.size->width() >= 1 && o.size->height() >= 1 && o.size->width() <= 10000
                       && o.size->height() <= 10000);
    if (o.delay)
        ZG_FUZZ_EXPECT(*o.delay > 0 && std::isfinite(*o.delay));
    if (o.lossy)
        ZG_FUZZ_EXPECT(*o.lossy >= 0 && *o.lossy <= 100);
    if (o.maxSize)
        ZG_FUZZ_EXPECT(*o.maxSize > 0);
    // Each overlay needs a value, starts at 1 or later, and ends no earlier than it starts.
    for (const ZGCliOverlay &overlay : o.overlays) {
        ZG_FUZZ_EXPECT(!overlay.value.isEmpty() && overlay.start >= 1);
        ZG_FUZZ_EXPECT(!overlay.end || *overlay.end >= overlay.start);
        if (overlay.frame)
            ZG_FUZZ_EXPECT(overlay.frame->width() > 0 && overlay.frame->height() > 0);
        if (overlay.opacityPercent)
            ZG_FUZZ_EXPECT(*overlay.opacityPercent >= 0 && *overlay.opacityPercent <= 100);
    }
    if (o.video) {
        ZG_FUZZ_EXPECT(!o.video->path.isEmpty() && std::isfinite(o.video->clipStart));
        ZG_FUZZ_EXPECT(!o.video->clipEnd || *o.video->clipEnd > o.video->clipStart);
        // A video clip may give a rate or a count, not both.
        ZG_FUZZ_EXPECT(!(o.video->rate && o.video->count));
    }
    return 0;
}
