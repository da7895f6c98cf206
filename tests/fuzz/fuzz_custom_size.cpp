// The custom canvas sizes file.
#include "Canvas/ZGCustomSizeFile.h"
#include "Canvas/ZGCustomSizeRules.h"
#include "ZGFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const ZGCustomSizeFileContents contents = ZGParseCustomSizeList(ZGFuzzBytes(data, size));
    // Parsing bytes must never give Missing; any state but Read must come with no items.
    ZG_FUZZ_EXPECT(contents.state != ZGCustomSizeFileState::Missing);
    if (contents.state != ZGCustomSizeFileState::Read) {
        ZG_FUZZ_EXPECT(contents.items.isEmpty());
        return 0;
    }
    // Each side of every size read must lie within the range ZGClampCustomSide accepts.
    for (const ZGSizeItem &item : contents.items) {
        ZG_FUZZ_EXPECT(!ZGClampCustomSide(item.size().width()).outOfRange);
        ZG_FUZZ_EXPECT(!ZGClampCustomSide(item.size().height()).outOfRange);
    }
    return 0;
}
