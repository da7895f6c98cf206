#pragma once

#include <QJsonObject>

// Loads the application's bundle information with the usage reports sent to a
// closed port on this machine, never to the service, and the given keys changed.
// False when it cannot be loaded.
bool ZGLoadTestBundleInfo(const QJsonObject &changes = {});
