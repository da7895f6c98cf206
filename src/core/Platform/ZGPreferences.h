#pragma once

#include <QString>
#include <QVariantMap>

class ZGUserDefaults;

// Preference keys; each key's text equals the constant's name.
inline constexpr char kShowSaveInfo[] = "kShowSaveInfo";
inline constexpr char kOptimizeGIFQuality[] = "kOptimizeGIFQuality";
inline constexpr char kGIFInterframe[] = "kGIFInterframe";
inline constexpr char kGIFLossy[] = "kGIFLossy";
inline constexpr char kGIFMaxFileSize[] = "kGIFMaxFileSize";
inline constexpr char kGIFFileSizePresets[] = "kGIFFileSizePresets";
inline constexpr char kSequenceType[] = "kSequenceType";
inline constexpr char kFrameMode[] = "kFrameMode";
inline constexpr char kFPS[] = "kFPS";
inline constexpr char kVideoFrameMode[] = "kVideoFrameMode";
inline constexpr char kVideoFrameCount[] = "kVideoFrameCount";
inline constexpr char kVideoFPS[] = "kVideoFPS";
// Megabytes the project's decoded frame pictures may take.
inline constexpr char kFramePictureCacheMegabytes[] = "kFramePictureCacheMegabytes";
inline constexpr char kFrameDelay[] = "kFrameDelay";
inline constexpr char kSizeMode[] = "kSizeMode";
inline constexpr char kSizeIndex[] = "kSizeIndex";
inline constexpr char kSizeOrientation[] = "kSizeOrientation";
// Anonymous usage reports may be sent (DO_NOT_TRACK=1 in the environment overrides it).
inline constexpr char kSendUsageStatistics[] = "kSendUsageStatistics";

// "<version>_RateKey" and "<version>_RateCount" for the bundle's short version string.
QString ZGRateKey();
QString ZGRateCountKey();

// Every preference default, as registered at launch ("kFrameDelay" is the float 0.1).
QVariantMap ZGDefaultPreferences();

// Registers the defaults in a store (the standard one when none is given).
// Registration writes nothing; it only supplies values for unset keys.
void ZGRegisterDefaults(ZGUserDefaults *defaults = nullptr);
