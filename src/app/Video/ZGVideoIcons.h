#pragma once

#include <QIcon>

// The video window's control pictures, drawn in light grey on transparent.
enum class ZGVideoGlyph { Play, Pause, StepBack, StepForward, Mute, Unmute, ClipStart, ClipEnd, ClipPlay };

QIcon ZGVideoIcon(ZGVideoGlyph glyph);
