/*
 * Builds the table of preference defaults and registers it in a given store, or in the
 * process-wide store when none is passed. The two rating keys include the bundle's short version
 * string, so each version of the application has its own unset rating state.
 */
#include "ZGPreferences.h"

#include "ZGBundleInfo.h"
#include "ZGUserDefaults.h"

QString ZGRateKey()
{
    return QStringLiteral("%1_RateKey").arg(ZGBundleInfoValue(QStringLiteral("CFBundleShortVersionString")));
}

QString ZGRateCountKey()
{
    return QStringLiteral("%1_RateCount").arg(ZGBundleInfoValue(QStringLiteral("CFBundleShortVersionString")));
}

QVariantMap ZGDefaultPreferences()
{
    QVariantMap d;
    d.insert(kShowSaveInfo, true);
    d.insert(kOptimizeGIFQuality, true);
    d.insert(kGIFInterframe, true);
    d.insert(kGIFLossy, 0);
    d.insert(kGIFMaxFileSize, 0);
    d.insert(kSequenceType, 0);
    d.insert(kFrameMode, 0);
    d.insert(kFPS, 10);
    d.insert(kVideoFrameMode, 0);
    d.insert(kVideoFrameCount, 24);
    d.insert(kVideoFPS, 10);
    d.insert(kFramePictureCacheMegabytes, 1024);
    // Stored as a float rather than a double, so readers that widen it get the float's exact
    // value.
    d.insert(kFrameDelay, QVariant::fromValue(0.1f));
    d.insert(kSizeMode, 1);
    d.insert(kSizeIndex, 9);
    d.insert(kSizeOrientation, 0);
    d.insert(kSendUsageStatistics, true);
    // These keys are built again on each call, so a new bundle version brings fresh keys that
    // default to not rated and a count of 0.
    d.insert(ZGRateKey(), false);
    d.insert(ZGRateCountKey(), 0);
    return d;
}

void ZGRegisterDefaults(ZGUserDefaults *defaults)
{
    (defaults ? *defaults : ZGUserDefaults::standardUserDefaults()).registerDefaults(ZGDefaultPreferences());
}
