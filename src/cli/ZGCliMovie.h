#pragma once

#include "ZGCliOptions.h"

#include <cstdio>

class ZGDataManager;

// Adds the frames of the movie's clip, sampled by its rate or count (the registered
// default rate when neither is given), to the project in time order. False, with a
// message on err, when the movie cannot be read or the clip is empty.
bool ZGAddCliMovieFrames(const ZGCliVideo &video, qint64 defaultRate, ZGDataManager &project, std::FILE *err);
