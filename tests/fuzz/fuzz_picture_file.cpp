// Photo files through our reader wrappers, as photo loading takes them: the first
// byte of the input picks the file's extension (so GIF and TIFF files go through the
// splitter into one frame per picture), the rest is the file.
#include "Model/ZGPhotoLoader.h"
#include "Platform/ZGImageReader.h"
#include "Platform/ZGPictureSequence.h"
#include "ZGFuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ZGFuzzStartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    static const QStringList extensions = {QStringLiteral("gif"), QStringLiteral("tif"), QStringLiteral("png"),
                                           QStringLiteral("jpg"), QStringLiteral("bmp"), QStringLiteral("webp")};
    const QString extension = extensions.at(data[0] % extensions.size());
    const QString path = ZGFuzzWriteFile(ZGFuzzBytes(data + 1, size - 1), extension);
    if (path.isEmpty())
        return 0;
    int frames = 0;
    const ZGPhotoLoadResult result = ZGLoadFramesFromFile(path, {}, [&frames](std::shared_ptr<ZGImageBrowserItem> item) {
        ZG_FUZZ_EXPECT(item != nullptr);
        const QImage picture = item->cgimage();
        ZG_FUZZ_EXPECT(picture.isNull() || std::max(picture.width(), picture.height()) <= kZGFrameMaxPixelSize);
        return ++frames < 64;
    });
    ZG_FUZZ_EXPECT(result.added == frames);
    // A picture decoded again by number, as the project does once it left the cache:
    // backwards too, where a TIFF jumps to its page.
    ZGPictureSequence sequence(path, kZGFrameMaxPixelSize);
    for (const int index : {frames - 1, 0}) {
        const QImage again = sequence.pictureAt(index);
        ZG_FUZZ_EXPECT(again.isNull() || std::max(again.width(), again.height()) <= kZGFrameMaxPixelSize);
    }
    const QImage picture = ZGCreateFramePicture(path);
    ZG_FUZZ_EXPECT(picture.isNull() || std::max(picture.width(), picture.height()) <= kZGFrameMaxPixelSize);
    ZG_FUZZ_EXPECT(picture.isNull() || picture.format() == QImage::Format_ARGB32_Premultiplied);
    ZGImageCountOfFile(path);
    return 0;
}
