// Info.json, the bundle information, and everything read from it.
#include "Platform/ZGBundleInfo.h"
#include "Platform/ZGFolders.h"
#include "Platform/ZGLibraryVersions.h"
#include "Platform/ZGServices.h"
#include "Sharing/ZGTumblrClient.h"
#include "ZGFuzzSupport.h"

// Runs once before any input, so the application exists for every call below.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ZGFuzzStartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Inputs the loader refuses end here; for accepted ones each reader below runs with its answer
    // ignored, so only a crash or abort is a finding.
    if (!ZGLoadBundleInfoData(ZGFuzzBytes(data, size)))
        return 0;
    ZGURLScheme();
    ZGTumblrService::fromBundleInfo();
    ZGScratchFolder();
    ZGVersionText(QStringLiteral("loopsmith-cli"));
    for (const char *key : {"CFBundleName", "CFBundleShortVersionString", "CFBundleIdentifier", "HelpURL"})
        ZGBundleInfoValue(QLatin1String(key));
    return 0;
}
