#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

class ZGUserDefaults;

// The anonymous client identifier reported to the measurement service. The machine id
// is never sent as it is: the identifier is derived from it for this application alone,
// the way systemd derives application-specific ids, so it cannot be matched with what
// other programs report.

// Preference key of the random identifier kept when the machine has no usable id.
inline constexpr char kAnalyticsClientID[] = "kAnalyticsClientID";

// The 16 bytes of a 128-bit id written as 32 hex digits (surrounding blanks and the
// dashes of the UUID form are allowed). Empty for any other text and for the all-zero id.
QByteArray ZGID128FromText(QStringView text);

// HMAC-SHA256 keyed by the machine id over the application id, truncated to 128 bits
// and marked as a version 4 UUID, as 32 lowercase hex digits (sd_id128_get_app_specific).
// Empty when either id is not 16 bytes.
QString ZGAppSpecificID(const QByteArray &machineID, const QByteArray &applicationID);

// The client identifier: the application-specific id of the machine id in the file at
// machineIDPath, with the bundle's "ZGApplicationID" as the application id. When either
// id is missing or unreadable, a random identifier made once and kept in the
// preferences under kAnalyticsClientID, so the identifier stays stable for this user.
QString ZGClientIdentifier(const QString &machineIDPath, ZGUserDefaults &defaults);
