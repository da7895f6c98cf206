#pragma once

// Loads the application's bundle information with the usage reports sent to a
// closed port on this machine, never to the service. False when it cannot be loaded.
bool ZGLoadTestBundleInfo();
