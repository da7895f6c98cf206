#pragma once

#include "Video/ZGMediaTime.h"

#include <QSize>
#include <QString>
#include <QTransform>
#include <optional>

// What a movie file holds, read once when it is opened: the first video track's
// duration, natural size and orientation, its frame rate and whether there is sound.
struct ZGVideoAsset
{
    QString path;
    // Length of the movie on the video stream's time scale.
    ZGMediaTime duration;
    // The coded picture size with the pixel aspect ratio applied, before rotation.
    QSize naturalSize;
    // Clockwise quarter turns that show the picture upright (0…3).
    int quarterTurns = 0;
    // Average frames per second; 0 when the file does not say.
    double frameRate = 0;
    bool hasAudio = false;

    // The orientation as a transform of the natural size (translation left out).
    QTransform preferredTransform() const;
    // The natural size turned by the preferred transform, signs dropped.
    QSize displaySize() const;
    // One frame's length on the duration's time scale (1/30 s when unknown).
    qint64 frameDurationUnits() const;
};

// Opens a movie and reads its asset. On failure answers nothing and puts a short,
// user-readable reason in error: not a regular file, not a movie, no video track,
// no length, a codec this build cannot decode.
std::optional<ZGVideoAsset> ZGLoadVideoAsset(const QString &path, QString *error = nullptr);
