#pragma once

#include <QString>
#include <QtGlobal>

// Keeps ImageMagick started while at least one session lives: the first session starts
// the library (MagickWandGenesis) and sets its resource limits, the last one shuts it
// down (MagickWandTerminus). Sessions on several threads may overlap; a shutdown never
// pulls the library from under another encoder.
//
// The optimising encoder holds every frame in the library at once, at 16 bits a channel:
// a long animation would take gigabytes. The pixels kept in memory are held to a budget
// (pixelMemoryBudget()); the frames past it go to files in a spill folder of this
// process under the user's cache folder, read and written with plain file calls (never
// mapped, which would count as memory again). The folder goes when the last session
// ends. Debian's policy caps the limits lower than we set them (its disk limit of 1 GiB
// would fail a long animation), and the library refuses to raise a limit above its
// policy, so before the first start the library is pointed at a policy of ours (only
// resource limits, so every other rule of the system policy still applies).
class ZGMagickSession
{
public:
    static constexpr quint64 kDefaultPixelMemoryBudget = quint64(256) << 20;

    ZGMagickSession();
    ~ZGMagickSession();
    ZGMagickSession(const ZGMagickSession &) = delete;
    ZGMagickSession &operator=(const ZGMagickSession &) = delete;

    // The pixel cache's memory limit in bytes while the session lives.
    [[nodiscard]] quint64 memoryLimit() const;
    // The folder the frames past the memory limit are written to; empty when none
    // could be made (the library then uses the system's temporary folder).
    [[nodiscard]] QString spillFolder() const;

    // The memory budget the next first session sets (tests make it small to spill).
    static quint64 pixelMemoryBudget();
    static void setPixelMemoryBudget(quint64 bytes);
};
