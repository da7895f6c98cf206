#pragma once

#include <QtGlobal>

// Keeps ImageMagick started while at least one session lives: the first session starts
// the library (MagickWandGenesis) and sets its resource limits, the last one shuts it
// down (MagickWandTerminus). Sessions on several threads may overlap; a shutdown never
// pulls the library from under another encoder.
//
// Debian's policy caps the pixel cache at 256 MiB of memory, and the library refuses to
// raise a limit above its policy, so the wand spills frames into disk files and becomes
// several times slower. Before the first start the library is pointed at a policy of
// ours (only resource limits, so every other rule of the system policy still applies).
class ZGMagickSession
{
public:
    ZGMagickSession();
    ~ZGMagickSession();
    ZGMagickSession(const ZGMagickSession &) = delete;
    ZGMagickSession &operator=(const ZGMagickSession &) = delete;

    // The pixel cache's memory limit in bytes while the session lives.
    [[nodiscard]] quint64 memoryLimit() const;
};
