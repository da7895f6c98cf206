// Effect description files: the XML property list reader and what the catalogue
// makes of a description, drawn over a small picture.
#include "Effects/ZGFilterManager.h"
#include "Effects/ZGPropertyList.h"
#include "ZGFuzzSupport.h"

#include <QColor>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ZGFuzzStartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<QVariantMap> description = ZGParsePropertyListDictionary(ZGFuzzBytes(data, size));
    if (!description)
        return 0;
    const ZGFilterData entry =
        ZGFilterManager::entryOfDescription(*description, std::make_shared<ZGSharedAdjustments>());
    QImage picture(7, 5, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, QColor(x * 36, y * 60, 255 - x * 20, 128 + y * 30));
    }
    const QImage drawn = entry.filter.snapshot().render(picture, ZGRenderThreads::One);
    ZG_FUZZ_EXPECT(drawn.isNull() || drawn.size() == picture.size());
    return 0;
}
