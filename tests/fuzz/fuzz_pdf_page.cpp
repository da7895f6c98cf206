// PDF files: the first page as a frame picture, through our renderer wrapper.
#include "Model/ZGPhotoLoader.h"
#include "Platform/ZGPdfRenderer.h"
#include "ZGFuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ZGFuzzStartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = ZGFuzzWriteFile(ZGFuzzBytes(data, size), QStringLiteral("pdf"));
    if (path.isEmpty())
        return 0;
    // A small cap keeps each run quick; the page is scaled the same way at any cap.
    constexpr int kCap = 64;
    const QImage page = ZGRenderPdfFirstPage(path, kCap);
    ZG_FUZZ_EXPECT(page.isNull() || std::max(page.width(), page.height()) <= kCap);
    ZG_FUZZ_EXPECT(page.isNull() || page.format() == QImage::Format_ARGB32_Premultiplied);
    const ZGPhotoLoadResult result = ZGLoadFramesFromFile(path, {}, [](std::shared_ptr<ZGImageBrowserItem>) { return true; });
    ZG_FUZZ_EXPECT(result.recognised && result.added <= 1);
    return 0;
}
